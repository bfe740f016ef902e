// Snapshots of a folder and their comparison: the order entries come in,
// which files are left out, what makes two entries identical, and which
// difference a comparison reports.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engines/sembrel/watcher/file_information.h"
#include "platform/text/utf.h"
#include "testing/scratch_dir.h"

namespace {

using Snapshot = CFileInformation::Snapshot;

// The snapshot's paths below folder, "/" between folders.
std::vector<std::string> Paths(const Snapshot& snapshot, const std::wstring& folder) {
    std::vector<std::string> out;
    for (const CFileInformation& e : snapshot) out.push_back(kel::text::WideToUtf8(e.FullPath().substr(folder.size())));
    return out;
}

CFileInformation Entry(const std::wstring& name, DWORD size = 1, int64_t seconds = 100, int64_t nanoseconds = 0,
                       DWORD attributes = CFileInformation::kNormal, const std::wstring& folder = L"/u/") {
    CFileInformation::FindData data;
    data.fileName = name;
    data.attributes = attributes;
    data.sizeLow = size;
    data.lastWriteSeconds = seconds;
    data.lastWriteNanoseconds = nanoseconds;
    return CFileInformation(data, folder);
}

} // namespace

TEST(FileInformation, ASnapshotIsSortedPerFolderAndLeavesOutWhatWritersLeaveBehind) {
    kel::testing::ScratchDir dir("snapshot");
    for (const char* name : {"voices.ini", "b.dict", "A.dict", "~x.dict", "a.tmp", "voices.ini.42-0.tmp", "b.bak",
                             "Old.BAK.dict", ".hidden", "dicts/z.dict", "dicts/m.dict", "dicts/~lock", ".git/config"})
        dir.Write(name, "x");
    std::filesystem::create_directory(dir.Path() / "empty");
    std::filesystem::create_symlink(dir.Path() / "dicts", dir.Path() / "link");

    Snapshot snapshot;
    CFileInformation::EnumFolder(dir.Folder(), snapshot);
    // Folders are entries, hidden ones too, and their entries follow them; a
    // link is an entry of its own and is not followed.
    EXPECT_EQ(Paths(snapshot, dir.Folder()),
              (std::vector<std::string> {".git", ".git/config", "A.dict", "b.dict", "dicts", "dicts/m.dict",
                                         "dicts/z.dict", "empty", "link", "voices.ini"}));
    for (const CFileInformation& e : snapshot)
        EXPECT_EQ(e.IsDirectory(), e.FileName() == L".git" || e.FileName() == L"dicts" || e.FileName() == L"empty");

    // Reading the same folder again gives the same snapshot, entry by entry.
    Snapshot again;
    CFileInformation::EnumFolder(dir.Folder(), again);
    CFileInformation changed;
    EXPECT_EQ(CFileInformation::CompareSnapshots(snapshot, again, changed), CFileInformation::kNoChange);

    Snapshot none;
    CFileInformation::EnumFolder(dir.Folder() + L"missing/", none);
    EXPECT_TRUE(none.empty());
}

TEST(FileInformation, TemporaryAndNormalFilesByNameAndAttributes) {
    struct Case {
        const wchar_t* name;
        DWORD attributes;
        bool temporary;
        bool normal;
    } cases[] = {
        {L"voices.ini", CFileInformation::kNormal, false, true},
        {L"~voices.ini", CFileInformation::kNormal, true, false},
        {L"list.XML.TMP", CFileInformation::kNormal, true, false},
        {L"ExpertDictionaryList.xml.a1B2c3.tmp", CFileInformation::kNormal, true, false},
        {L"user.Bak", CFileInformation::kNormal, true, false},
        {L"user.bakery.dict", CFileInformation::kNormal, true, false},
        {L"user.dict~", CFileInformation::kNormal, false, true},
        {L"user.dict", CFileInformation::kTemporary, true, false},
        {L".voices.ini", CFileInformation::kHidden, false, false},
        {L"user.dict", CFileInformation::kSystem, false, false},
        {L"user.dict", CFileInformation::kReadOnly, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kel::text::WideToUtf8(c.name));
        CFileInformation e = Entry(c.name, 1, 100, 0, c.attributes);
        EXPECT_EQ(e.IsTemporary(), c.temporary);
        EXPECT_EQ(e.IsNormalFile(), c.normal);
    }
    EXPECT_EQ(Entry(L"voices.ini", 1, 0, 0, CFileInformation::kNormal, L"/u").FullPath(), L"/u/voices.ini");
    EXPECT_EQ(Entry(L"voices.ini").FullPath(), L"/u/voices.ini");
}

TEST(FileInformation, IdenticalEntriesHaveTheSamePathSizeTimeToTheNanosecondAndAttributes) {
    const CFileInformation base = Entry(L"user.dict", 10, 100, 5);
    EXPECT_TRUE(base.IsIdentical(Entry(L"user.dict", 10, 100, 5)));
    EXPECT_FALSE(base.IsIdentical(Entry(L"User.dict", 10, 100, 5))) << "names are case-sensitive here";
    EXPECT_FALSE(base.IsIdentical(Entry(L"user.dict", 10, 100, 5, CFileInformation::kNormal, L"/u/sub/")));
    EXPECT_FALSE(base.IsIdentical(Entry(L"user.dict", 11, 100, 5)));
    EXPECT_FALSE(base.IsIdentical(Entry(L"user.dict", 10, 101, 5)));
    EXPECT_FALSE(base.IsIdentical(Entry(L"user.dict", 10, 100, 6))) << "two writes within one second";
    EXPECT_FALSE(base.IsIdentical(Entry(L"user.dict", 10, 100, 5, CFileInformation::kReadOnly)));
    // A folder's size and time change with its entries, which are compared themselves.
    const CFileInformation folder = Entry(L"dicts", 4096, 100, 5, CFileInformation::kDirectory);
    EXPECT_TRUE(folder.IsIdentical(Entry(L"dicts", 8192, 200, 7, CFileInformation::kDirectory)));
    EXPECT_FALSE(
        folder.IsIdentical(Entry(L"dicts", 4096, 100, 5, CFileInformation::kDirectory | CFileInformation::kHidden)));

    // On disk: a rewrite of the same size within the same second is seen.
    kel::testing::ScratchDir dir("identical");
    dir.Write("a.dict", "one");
    Snapshot before;
    CFileInformation::EnumFolder(dir.Folder(), before);
    const std::string path = (dir.Path() / "a.dict").string();
    struct timespec times[2] = {{0, UTIME_OMIT}, {1000, 1}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    Snapshot after;
    CFileInformation::EnumFolder(dir.Folder(), after);
    times[1] = {1000, 2};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    Snapshot later;
    CFileInformation::EnumFolder(dir.Folder(), later);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_FALSE(after[0].IsIdentical(later[0]));
    EXPECT_FALSE(before[0].IsIdentical(after[0]));
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    Snapshot readOnly;
    CFileInformation::EnumFolder(dir.Folder(), readOnly);
    EXPECT_EQ(readOnly[0].Data().attributes, CFileInformation::kReadOnly);
    EXPECT_FALSE(later[0].IsIdentical(readOnly[0]));
}

TEST(FileInformation, CompareSnapshotsReportsTheFirstDifference) {
    const CFileInformation a = Entry(L"a.dict"), b = Entry(L"b.dict"), c = Entry(L"c.dict");
    const CFileInformation b2 = Entry(L"b.dict", 2), c2 = Entry(L"c.dict", 1, 101);
    struct Case {
        const char* what;
        Snapshot old, now;
        int kind;
        const CFileInformation* entry; // what is handed out, when a change is found
    } cases[] = {
        {"nothing", {a, b}, {a, b}, CFileInformation::kNoChange, nullptr},
        {"both empty", {}, {}, CFileInformation::kNoChange, nullptr},
        {"one changed: the new entry", {a, b, c}, {a, b2, c}, CFileInformation::kChanged, &b2},
        {"two changed: the first", {a, b, c}, {a, b2, c2}, CFileInformation::kChanged, &b2},
        {"one replaced by another at its place", {a, b}, {a, c}, CFileInformation::kChanged, &c},
        {"one removed", {a, b, c}, {a, c}, CFileInformation::kRemoved, &b},
        {"one removed, another changed: the first old one missing", {a, b, c}, {a, c2}, CFileInformation::kRemoved, &b},
        {"one added", {a, c}, {a, b, c}, CFileInformation::kAdded, &b},
        {"the first added", {}, {a}, CFileInformation::kAdded, &a},
        {"one added, another changed: the first new one missing", {a, c}, {a, b2, c}, CFileInformation::kAdded, &b2},
        {"fewer but each left is in the old list twice over", {a, a, b}, {a, b}, CFileInformation::kNoChange, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFileInformation entry;
        EXPECT_EQ(CFileInformation::CompareSnapshots(c.old, c.now, entry), c.kind);
        if (c.entry) {
            EXPECT_TRUE(entry.IsIdentical(*c.entry));
        }
    }
}
