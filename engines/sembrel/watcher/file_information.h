#pragma once
// One entry of a snapshot of the per-user folder: what the enumeration found
// (the part of Windows' find data the comparison uses) and the folder it was
// found in. A snapshot lists a folder's entries sorted by name, each folder
// followed by its own entries, so two snapshots of an unchanged folder match
// position by position.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/win_types.h"

class CFileInformation {
public:
    // Windows' attribute bits. Here a name starting with "." is hidden, a file
    // its owner may not write is read-only, and nothing is system or temporary.
    static constexpr DWORD kReadOnly = 0x1;
    static constexpr DWORD kHidden = 0x2;
    static constexpr DWORD kSystem = 0x4;
    static constexpr DWORD kDirectory = 0x10;
    static constexpr DWORD kNormal = 0x80;
    static constexpr DWORD kTemporary = 0x100;

    // The change kinds CompareSnapshots finds.
    static constexpr int kNoChange = 0;
    static constexpr int kRemoved = 1;
    static constexpr int kAdded = 2;
    static constexpr int kChanged = 3;

    struct FindData {
        std::wstring fileName;
        DWORD attributes = kNormal;
        DWORD sizeHigh = 0;
        DWORD sizeLow = 0;
        int64_t lastWriteSeconds = 0;
        int64_t lastWriteNanoseconds = 0;
    };
    using Snapshot = std::vector<CFileInformation>;

    CFileInformation() = default;
    CFileInformation(FindData data, std::wstring folder) : data_(std::move(data)), folder_(std::move(folder)) {}
    virtual ~CFileInformation() = default;
    CFileInformation(const CFileInformation&) = default;
    CFileInformation& operator=(const CFileInformation&) = default;

    // Adds the folder's entries to the snapshot: every folder below it (whose
    // entries follow it), and every normal file. A folder that cannot be read
    // adds nothing; symbolic links are entries, never followed.
    static void EnumFolder(const std::wstring& folder, Snapshot& snapshot);
    // The first difference between two snapshots and its kind: with equal
    // counts the first position whose entries differ (the new entry, kChanged);
    // with fewer new entries the first old one missing from the new snapshot
    // (kRemoved); with more, the first new one missing from the old (kAdded).
    static int CompareSnapshots(const Snapshot& old, const Snapshot& now, CFileInformation& entry);

    // Same path, attributes and, for files, size and last write time to the
    // nanosecond. A folder's own size and time follow its entries, which the
    // snapshot holds themselves, so they are not compared.
    bool IsIdentical(const CFileInformation& other) const;
    // Not hidden, not system, not temporary.
    bool IsNormalFile() const;
    // The temporary attribute, or a name that (in lower case) starts with "~"
    // or holds ".tmp" or ".bak": what writers leave while they write.
    bool IsTemporary() const;
    // The folder, a "/" unless it ends in one, and the name.
    std::wstring FullPath() const;

    const FindData& Data() const { return data_; }
    const std::wstring& FileName() const { return data_.fileName; }
    const std::wstring& Folder() const { return folder_; }
    bool IsDirectory() const { return (data_.attributes & kDirectory) != 0; }

private:
    FindData data_;
    std::wstring folder_;
};
