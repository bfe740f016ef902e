#include "engines/settings/voices_ini.h"

#include "platform/text/format.h"
#include "platform/win/known_folders.h"

namespace kel::ini {

std::wstring VoicesIniPath() {
    std::wstring folder = win::PerUserFolder();
    return folder.empty() ? std::wstring() : folder + L"voices.ini";
}

std::wstring VoiceSectionName(int number) { return text::Format(L"voice{}", number); }

} // namespace kel::ini
