#include "engines/sembrel/watcher/file_information.h"

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <string>

#include <dirent.h>
#include <sys/stat.h>

#include "platform/text/utf.h"

namespace {

// The names in a folder, sorted, without "." and "..": readdir's order is
// not stable, and snapshots are compared position by position.
std::vector<std::string> SortedNames(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return names;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

CFileInformation::FindData DataFor(const std::string& name, const struct stat& st) {
    CFileInformation::FindData data;
    data.fileName = kel::text::Utf8ToWide(name);
    DWORD attributes = 0;
    if (S_ISDIR(st.st_mode)) attributes |= CFileInformation::kDirectory;
    if (!name.empty() && name[0] == '.') attributes |= CFileInformation::kHidden;
    if (!(st.st_mode & S_IWUSR)) attributes |= CFileInformation::kReadOnly;
    data.attributes = attributes ? attributes : CFileInformation::kNormal;
    const auto size = static_cast<uint64_t>(st.st_size);
    data.sizeHigh = static_cast<DWORD>(size >> 32);
    data.sizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
    data.lastWriteSeconds = st.st_mtim.tv_sec;
    data.lastWriteNanoseconds = st.st_mtim.tv_nsec;
    return data;
}

bool EndsInSeparator(const std::wstring& folder) {
    return !folder.empty() && (folder.back() == L'/' || folder.back() == L'\\');
}

} // namespace

void CFileInformation::EnumFolder(const std::wstring& folder, Snapshot& snapshot) {
    std::string path = kel::text::WideToUtf8(folder);
    if (!path.empty() && path.back() != '/') path += '/';
    for (const std::string& name : SortedNames(path)) {
        struct stat st {};
        if (::lstat((path + name).c_str(), &st) != 0) continue; // gone since the listing
        CFileInformation entry(DataFor(name, st), folder);
        if (entry.IsDirectory()) {
            const std::wstring below = entry.FullPath();
            snapshot.push_back(std::move(entry));
            EnumFolder(below, snapshot);
        } else if (entry.IsNormalFile()) {
            snapshot.push_back(std::move(entry));
        }
    }
}

int CFileInformation::CompareSnapshots(const Snapshot& old, const Snapshot& now, CFileInformation& entry) {
    auto missing = [](const CFileInformation& e, const Snapshot& in) {
        return std::none_of(in.begin(), in.end(), [&](const CFileInformation& o) { return e.IsIdentical(o); });
    };
    if (old.size() == now.size()) {
        for (size_t i = 0; i < old.size(); ++i) {
            if (!old[i].IsIdentical(now[i])) {
                entry = now[i];
                return kChanged;
            }
        }
        return kNoChange;
    }
    if (now.size() < old.size()) {
        for (const CFileInformation& e : old) {
            if (missing(e, now)) {
                entry = e;
                return kRemoved;
            }
        }
        return kNoChange;
    }
    for (const CFileInformation& e : now) {
        if (missing(e, old)) {
            entry = e;
            return kAdded;
        }
    }
    return kNoChange;
}

bool CFileInformation::IsIdentical(const CFileInformation& other) const {
    // Names are case-sensitive here, so paths compare as they stand.
    if (data_.attributes != other.data_.attributes || FullPath() != other.FullPath()) return false;
    if (IsDirectory()) return true;
    return data_.sizeHigh == other.data_.sizeHigh && data_.sizeLow == other.data_.sizeLow &&
           data_.lastWriteSeconds == other.data_.lastWriteSeconds &&
           data_.lastWriteNanoseconds == other.data_.lastWriteNanoseconds;
}

bool CFileInformation::IsNormalFile() const { return !(data_.attributes & (kHidden | kSystem)) && !IsTemporary(); }

bool CFileInformation::IsTemporary() const {
    if (data_.attributes & kTemporary) return true;
    std::wstring name = data_.fileName;
    for (wchar_t& c : name) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return (!name.empty() && name[0] == L'~') || name.find(L".tmp") != std::wstring::npos ||
           name.find(L".bak") != std::wstring::npos;
}

std::wstring CFileInformation::FullPath() const {
    return EndsInSeparator(folder_) || folder_.empty() ? folder_ + data_.fileName : folder_ + L"/" + data_.fileName;
}
