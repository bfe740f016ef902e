#include "ormandel/app/program_parts.h"

#include "ormandel/dialog/app_message_box.h"
#include "ormandel/pages/advanced_page.h"
#include "ormandel/pages/suggestion_page.h"
#include "ormandel/resources/resource_ids.h"
#include "platform/win/known_folders.h"

namespace ormandel {
namespace {

// A page with no controls yet: nothing to collect, apply or save.
template <typename Base>
class BlankPage : public Base {
public:
    using Base::Base;
    BOOL PreTranslateMessage(Message& message) override {
        return message.wParam == VK_ESCAPE || Base::PreTranslateMessage(message);
    }
};

class BlankSettingsPage : public BlankPage<SettingsPage> {
public:
    using BlankPage::BlankPage;
    bool RegisterESpeakVoiceToken() override { return false; }
};

// settings.xml of the installation: beside the engine, in "lib/" beside the
// program's "bin/".
std::wstring InstalledSettingsDocument() {
    static const int anchor = 0;
    return kel::win::ModuleFolder(&anchor) + L"../lib/settings.xml";
}

} // namespace

std::unique_ptr<SettingsPage> ProgramParts::MakeSettingsPage(int templateId, Window& frame, ProgramSettings& settings) {
    return std::make_unique<BlankSettingsPage>(templateId, frame, settings);
}

std::unique_ptr<AdvancedPage> ProgramParts::MakeAdvancedPage(int templateId, Window& frame, ProgramSettings& settings) {
    return std::make_unique<CAdvanced1Dlg>(templateId, frame, settings,
                                           AdvancedPageServices {InstalledSettingsDocument(), filePicker_});
}

std::unique_ptr<SuggestionPage> ProgramParts::MakeSuggestionPage(int templateId, Window& frame,
                                                                 ProgramSettings& settings) {
    return std::make_unique<CSuggestionDlg>(templateId, frame, settings,
                                            SuggestionPageServices {&mailer_, SuggestionAddress(MailConfigPath())});
}

bool ProgramParts::RunRestartWarning(int templateId) {
    if (templateId == ids::kWarningPersian)
        // "To apply the settings, JAWS must be run again."
        AppMessageBox(L"\u0628\u0631\u0627\u064A \u0627\u0639\u0645\u0627\u0644 "
                      L"\u062A\u0646\u0638\u064A\u0645\u0627\u062A\u060C \u0628\u0631\u0646\u0627\u0645\u0647 "
                      L"\u062C\u0627\u0632 \u0628\u0627\u064A\u062F \u062F\u0648\u0628\u0627\u0631\u0647 "
                      L"\u0627\u062C\u0631\u0627 \u0634\u0648\u062F.",
                      MB_OK | MB_ICONWARNING | MB_RTLREADING);
    else
        AppMessageBox(L"You must restart JAWS to apply changes.", MB_OK | MB_ICONWARNING);
    return false;
}

void ProgramParts::RunAbout(int, int) { AppMessageBox(L"Kelmoro ver 3.0"); }

} // namespace ormandel
