#include "ormandel/updates/check_times.h"

#include <exception>

#include "engines/settings/ini.h"
#include "platform/text/utf.h"
#include "platform/win/known_folders.h"

namespace ormandel {
namespace {

constexpr const wchar_t* kSection = L"updates";
constexpr const wchar_t* kKey = L"LastCheckTime";

} // namespace

std::wstring ProfileCheckTimes::DefaultPath() {
    const std::wstring folder = kel::win::PerUserFolder();
    return folder.empty() ? std::wstring() : folder + L"Ormandel.ini";
}

std::optional<std::time_t> ProfileCheckTimes::Last() {
    if (path_.empty()) return std::nullopt;
    CIni ini;
    ini.SetFilePath(path_.c_str());
    wchar_t text[32] = {};
    ini.ReadText(kSection, kKey, text, 32, L"");
    const std::string digits = kel::text::WideToUtf8(text);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    try {
        return static_cast<std::time_t>(std::stoll(digits));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void ProfileCheckTimes::Store(std::time_t when) {
    if (path_.empty()) return;
    CIni ini;
    ini.SetFilePath(path_.c_str());
    // A time that cannot be stored only means the next start checks again.
    ini.StoreText(kSection, kKey, std::to_wstring(static_cast<long long>(when)).c_str());
}

} // namespace ormandel
