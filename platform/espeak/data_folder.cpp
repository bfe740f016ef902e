#include "platform/espeak/data_folder.h"

#include <filesystem>
#include <system_error>

#include "platform/text/format.h"
#include "platform/text/utf.h"

namespace kel::espeak {
namespace {

namespace fs = std::filesystem;

// eSpeak copies the path into a buffer of 160 bytes and appends file names to it.
constexpr size_t kLongestPath = 120;

// The files eSpeak cannot start without.
constexpr const char* kRequiredFiles[] = {"phontab", "phonindex", "phondata", "intonations"};

bool HoldsData(const fs::path& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return false;
    for (const char* name : kRequiredFiles)
        if (!fs::is_regular_file(folder / name, ec)) return false;
    return true;
}

} // namespace

DataFolder ResolveDataFolder(const std::wstring& folder) {
    DataFolder result;
    std::wstring cleaned = folder;
    for (wchar_t& c : cleaned)
        if (c == L'\\') c = L'/';
    while (cleaned.size() > 1 && cleaned.back() == L'/') cleaned.pop_back();
    if (cleaned.empty()) {
        result.error = L"The eSpeak data folder is empty.";
        return result;
    }
    fs::path base(text::WideToUtf8(cleaned));
    std::error_code ec;
    if (!fs::is_directory(base, ec)) {
        result.error = text::Format(L"The eSpeak data folder \"{}\" does not exist.", folder);
        return result;
    }
    for (const fs::path& candidate : {base / "espeak-ng-data", base / "espeak-data", base}) {
        if (!HoldsData(candidate)) continue;
        std::string path = candidate.string();
        if (path.size() > kLongestPath) {
            result.error = text::Format(L"The eSpeak data folder \"{}\" has a path longer than {} bytes.", folder,
                                        kLongestPath);
            return result;
        }
        result.valid = true;
        result.path = path;
        return result;
    }
    result.error = text::Format(
        L"The folder \"{}\" holds no eSpeak data: neither it nor an \"espeak-ng-data\" or \"espeak-data\" folder in it "
        L"has the files phontab, phonindex, phondata and intonations.",
        folder);
    return result;
}

} // namespace kel::espeak
