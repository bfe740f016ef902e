#include "ormandel/pages/dictionary_file_check.h"

#include <filesystem>
#include <system_error>

#include "platform/text/utf.h"

namespace ormandel {
namespace {

namespace fs = std::filesystem;

std::wstring AsciiLower(std::wstring text) {
    for (wchar_t& c : text)
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    return text;
}

bool EndsWith(const std::wstring& text, const std::wstring& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The folder as a canonical path; empty when it cannot be resolved.
fs::path CanonicalFolder(const fs::path& folder) {
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(folder, ec);
    if (ec || canonical.empty()) return {};
    return canonical;
}

} // namespace

CheckedDictionaryFile CheckDictionaryFile(const std::wstring& chosen, const std::wstring& perUserFolder) {
    CheckedDictionaryFile checked;
    const fs::path file(kel::text::WideToUtf8(chosen));
    fs::path own(kel::text::WideToUtf8(perUserFolder));
    if (!file.has_filename() || perUserFolder.empty()) return checked;
    if (!own.has_filename()) own = own.parent_path(); // the trailing separator
    fs::path folder = CanonicalFolder(file.parent_path().empty() ? fs::path(".") : file.parent_path());
    if (folder.empty() || folder != CanonicalFolder(own)) return checked;

    const std::wstring lower = AsciiLower(chosen);
    if (lower.size() > 4 && !EndsWith(lower, L".dict")) {
        checked.result = DictionaryFileCheck::NotDictionary;
    } else if (lower.size() >= 19 && EndsWith(lower, L"userdictionary.dict")) {
        checked.result = DictionaryFileCheck::UserDictionary;
    } else {
        checked.result = DictionaryFileCheck::Accepted;
        checked.path = kel::text::Utf8ToWide((folder / file.filename()).string());
    }
    return checked;
}

} // namespace ormandel
