// Menu 131, the tray icon's: one popup per language, titled with the
// language id.
#include "ormandel/dialog/menu.h"
#include "ormandel/resources/resource_ids.h"

namespace ormandel {
namespace {

std::shared_ptr<Menu> Popup(const wchar_t* open, const wchar_t* autoStart, const wchar_t* update, const wchar_t* about,
                            const wchar_t* exit) {
    return std::make_shared<Menu>(std::vector<Menu::Item> {
        {ids::kTrayOpen, open},
        {ids::kTrayAutoStart, autoStart, nullptr, false, true},
        {},
        {ids::kTrayUpdate, update},
        {ids::kTrayAbout, about},
        {ids::kTrayExit, exit},
    });
}

} // namespace

Menu LoadMenu(int id) {
    if (id != ids::kTrayMenu) return {};
    return Menu({
        {0, L"1033",
         Popup(L"&Open Ormandel", L"Automatically Start Ormandel", L"Update Kelmoro...", L"&About Kelmoro...",
               L"E&xit")},
        {0, L"1065",
         // "Open Ormandel", "Start Ormandel automatically", "Update Kelmoro...",
         // "About Kelmoro...", "Exit"
         Popup(L"\u06AF\u0634\u0648\u062F\u0646 \u0627\u0648\u0631\u0645\u0646\u062F\u0644",
               L"\u0641\u0639\u0627\u0644 \u0634\u062F\u0646 \u0627\u0648\u0631\u0645\u0646\u062F\u0644 "
               L"\u0628\u0635\u0648\u0631\u062A \u062E\u0648\u062F\u06A9\u0627\u0631",
               L"\u0628\u0631\u0648\u0632\u0631\u0633\u0627\u0646\u064A \u06A9\u0644\u0645\u0648\u0631\u0648...",
               L"\u062F\u0631\u0628\u0627\u0631\u0647 \u06A9\u0644\u0645\u0648\u0631\u0648...",
               L"\u062E\u0631\u0648\u062C")},
    });
}

} // namespace ormandel
