#include "ormandel/pages/espeak_folder.h"

#include <filesystem>
#include <system_error>

#include "engines/settings/voices_ini.h"
#include "platform/text/utf.h"

namespace ormandel {
namespace {

// The names the engine accepts for eSpeak's data folder, in the order it looks.
constexpr const wchar_t* kDataNames[] = {L"espeak-ng-data", L"espeak-data"};

bool EndsWith(const std::wstring& text, const std::wstring& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

std::wstring ReplaceAllText(const std::wstring& text, const std::wstring& what, const std::wstring& with) {
    if (what.empty()) return text;
    std::wstring out;
    size_t from = 0;
    for (size_t at; (at = text.find(what, from)) != std::wstring::npos; from = at + what.size())
        out.append(text, from, at - from).append(with);
    return out.append(text, from, std::wstring::npos);
}

bool IsFolder(const std::wstring& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(kel::text::WideToUtf8(path), ec);
}

std::wstring EspeakDataIn(const std::wstring& folder) {
    if (folder.empty()) return {};
    for (const wchar_t* name : kDataNames) {
        std::wstring data = ReplaceAllText(folder + L"/" + name, L"//", L"/");
        if (IsFolder(data)) return data;
    }
    return {};
}

std::wstring EspeakFolderOfChoice(const std::wstring& chosen) {
    std::wstring folder = chosen;
    if (folder.size() > 1 && folder.back() == L'/') folder.pop_back();
    for (const wchar_t* name : kDataNames) {
        const std::wstring tail = std::wstring(L"/") + name;
        if (folder.size() > tail.size() && EndsWith(folder, tail)) {
            folder.resize(folder.size() - tail.size());
            break;
        }
    }
    return ReplaceAllText(folder, L"//", L"/");
}

bool IsStorableEspeakFolder(const std::wstring& folder) {
    return folder.size() < kel::ini::kEspeakDirChars &&
           folder.find_first_of(std::wstring(L"\r\n\0", 3)) == std::wstring::npos;
}

} // namespace ormandel
