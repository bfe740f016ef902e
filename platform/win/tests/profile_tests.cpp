#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/input_file.h"
#include "platform/win/profile.h"
#include "platform/win/profile_cache.h"
#include "testing/not_a_file.h"
#include "testing/scratch_dir.h"

namespace {

const char kIni[] = "; a comment before any section\r\n"
                    "[General]\r\n"
                    "digits = 2 \r\n"
                    "Name=\"  quoted value  \"\r\n"
                    "single='x'\r\n"
                    "half=\"open\r\n"
                    "hex=0x1A\r\n"
                    "neg=-5\r\n"
                    "junk=abc\r\n"
                    "empty=\r\n"
                    "noequals\r\n"
                    "; commented=1\r\n"
                    "\r\n"
                    "[voice0]\n"
                    "pitch=50\n"
                    "[GENERAL]\n"
                    "digits=9\n";

// Reads a double-null list into its strings.
std::vector<std::wstring> SplitList(const wchar_t* buffer, DWORD returned) {
    std::vector<std::wstring> out;
    for (DWORD i = 0; i < returned;) {
        std::wstring s(buffer + i);
        out.push_back(s);
        i += static_cast<DWORD>(s.size()) + 1;
    }
    return out;
}

class ProfileTest : public ::testing::Test {
protected:
    kel::testing::ScratchDir dir {"profile"};
    std::wstring ini = dir.Write("voices.ini", kIni);
};

TEST_F(ProfileTest, ValuesDefaultsAndQuotes) {
    struct Case {
        const wchar_t* section;
        const wchar_t* key;
        const wchar_t* def;
        const wchar_t* want;
    } cases[] = {
        {L"general", L"DIGITS", L"", L"2"},              // names ignore case, values are trimmed
        {L"General", L"name", L"", L"  quoted value  "}, // matching quotes removed, inside kept
        {L"General", L"single", L"", L"x"},
        {L"General", L"half", L"", L"\"open"},        // an unmatched quote stays
        {L"General", L"empty", L"dflt", L""},         // an empty value is a value
        {L"General", L"noequals", L"dflt", L"dflt"},  // a line without '=' has no value
        {L"General", L"missing", L"dflt  ", L"dflt"}, // trailing blanks of the default go
        {L"General", L"missing", nullptr, L""},
        {L"nosuch", L"digits", L"d", L"d"},
        {L"voice0", L"pitch", L"", L"50"}, // LF-only lines
    };
    for (const auto& c : cases) {
        wchar_t buf[64];
        DWORD n = GetPrivateProfileStringW(c.section, c.key, c.def, buf, 64, ini.c_str());
        EXPECT_EQ(std::wstring(buf), c.want) << c.section << L"/" << c.key;
        EXPECT_EQ(n, std::wstring(c.want).size());
    }
}

TEST_F(ProfileTest, TruncationFollowsWin32) {
    wchar_t buf[8];
    // A value cut to fit returns size - 1.
    EXPECT_EQ(GetPrivateProfileStringW(L"General", L"Name", L"", buf, 5, ini.c_str()), 4u);
    EXPECT_EQ(std::wstring(buf), L"  qu");
    EXPECT_EQ(GetPrivateProfileStringW(L"General", L"Name", L"", buf, 1, ini.c_str()), 0u);
    EXPECT_EQ(buf[0], 0);
    EXPECT_EQ(GetPrivateProfileStringW(L"General", L"Name", L"", buf, 0, ini.c_str()), 0u);

    // Section names: General, voice0, GENERAL (the empty leading section is not listed).
    wchar_t names[64];
    DWORD n = GetPrivateProfileSectionNamesW(names, 64, ini.c_str());
    EXPECT_EQ(SplitList(names, n), (std::vector<std::wstring> {L"General", L"voice0", L"GENERAL"}));
    EXPECT_EQ(names[n], 0);
    // A list that does not fit is cut, ends in two nulls and returns size - 2.
    n = GetPrivateProfileStringW(nullptr, nullptr, nullptr, names, 12, ini.c_str());
    EXPECT_EQ(n, 10u);
    EXPECT_EQ(std::wstring(names), L"General");
    EXPECT_EQ(std::wstring(names + 8), L"vo");
    EXPECT_EQ(names[10], 0);
    EXPECT_EQ(names[11], 0);
}

// A list whose items fill the buffer up to its last character, and then one
// more: the cut must stay inside the buffer.
TEST(Profile, ListCutRightAfterAFullItemStaysInTheBuffer) {
    kel::testing::ScratchDir dir("profile-cut");
    struct Case {
        const char* file;
        DWORD size;
        DWORD want;
        std::vector<std::wstring> items;
    } cases[] = {
        {"[abcdefghij]\n[x]\n", 12, 10, {L"abcdefghij"}}, // used = size - 1 when [x] comes
        {"[abcdefghij]\n[xyz]\n[q]\n", 12, 10, {L"abcdefghij"}},
        {"[abc]\n[defghi]\n[x]\n", 12, 10, {L"abc", L"defghi"}},
        {"[abc]\n[de]\n[x]\n", 9, 7, {L"abc", L"de"}},
        {"[abc]\n[de]\n", 10, 7, {L"abc", L"de"}}, // fits
    };
    for (const Case& c : cases) {
        const std::wstring ini = dir.Write("cut.ini", c.file);
        std::vector<wchar_t> guarded(c.size + 64, L'#');
        const DWORD n = GetPrivateProfileSectionNamesW(guarded.data(), c.size, ini.c_str());
        EXPECT_EQ(n, c.want) << c.file;
        EXPECT_EQ(SplitList(guarded.data(), n), c.items) << c.file;
        EXPECT_EQ(guarded[n], 0) << c.file;
        if (n == c.size - 2) {
            EXPECT_EQ(guarded[n + 1], 0) << c.file << ": a cut list ends in two nulls";
        }
        EXPECT_EQ(std::count(guarded.begin() + c.size, guarded.end(), L'#'), 64) << c.file << ": written past the end";
    }
}

// Inside a read scope a file is parsed once: a change made behind the
// profile functions' back is not seen until the scope ends, one made through
// them is seen at once.
TEST(Profile, AReadScopeParsesEachFileOnce) {
    kel::testing::ScratchDir dir("profile-scope");
    const std::wstring ini = dir.Write("s.ini", "[g]\nk=1\n");
    wchar_t buf[16];
    {
        const kel::win::ProfileReadScope scope;
        EXPECT_EQ(GetPrivateProfileIntW(L"g", L"k", 0, ini.c_str()), 1u);
        dir.Write("s.ini", "[g]\nk=2\n");
        EXPECT_EQ(GetPrivateProfileIntW(L"g", L"k", 0, ini.c_str()), 1u) << "the scope's reading";
        {
            const kel::win::ProfileReadScope inner;
            EXPECT_EQ(GetPrivateProfileIntW(L"g", L"k", 0, ini.c_str()), 1u);
        }
        EXPECT_EQ(GetPrivateProfileIntW(L"g", L"k", 0, ini.c_str()), 1u) << "an inner scope keeps the outer one's";
        ASSERT_TRUE(WritePrivateProfileStringW(L"g", L"k", L"3", ini.c_str()));
        EXPECT_EQ(GetPrivateProfileIntW(L"g", L"k", 0, ini.c_str()), 3u) << "a write is seen";
        dir.Write("s.ini", "[g]\nk=4\n");
    }
    EXPECT_EQ(GetPrivateProfileIntW(L"g", L"k", 0, ini.c_str()), 4u) << "outside a scope every call reads";
    std::filesystem::create_directories(dir.Path() / "folder.ini");
    const kel::win::ProfileReadScope scope;
    EXPECT_EQ(GetPrivateProfileStringW(L"g", L"k", L"d", buf, 16, dir.File("folder.ini").c_str()), 1u);
    EXPECT_EQ(std::wstring(buf), L"d") << "a folder reads as a missing file";
}

TEST_F(ProfileTest, KeyAndSectionLists) {
    wchar_t buf[256];
    DWORD n = GetPrivateProfileStringW(L"general", nullptr, nullptr, buf, 256, ini.c_str());
    // Comments and lines without '=' are not keys; the first of two equal sections is read.
    EXPECT_EQ(SplitList(buf, n),
              (std::vector<std::wstring> {L"digits", L"Name", L"single", L"half", L"hex", L"neg", L"junk", L"empty"}));
    n = GetPrivateProfileSectionW(L"voice0", buf, 256, ini.c_str());
    EXPECT_EQ(SplitList(buf, n), (std::vector<std::wstring> {L"pitch=50"}));
    n = GetPrivateProfileStringW(L"nosuch", nullptr, nullptr, buf, 256, ini.c_str());
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(buf[0], 0);
    EXPECT_EQ(buf[1], 0);
}

TEST_F(ProfileTest, Integers) {
    struct Case {
        const wchar_t* key;
        INT def;
        UINT want;
    } cases[] = {
        {L"digits", 7, 2},  {L"hex", 0, 26}, {L"neg", 0, static_cast<UINT>(-5)},
        {L"junk", 7, 0},  // present but not a number
        {L"empty", 7, 7}, // present but empty
        {L"missing", 7, 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetPrivateProfileIntW(L"General", c.key, c.def, ini.c_str()), c.want) << c.key;
}

TEST(Profile, MissingFileGivesDefaultsAndUtf16FilesRead) {
    kel::testing::ScratchDir dir("profile16");
    wchar_t buf[16];
    std::wstring missing = dir.File("none.ini");
    EXPECT_EQ(GetPrivateProfileStringW(L"a", L"b", L"def", buf, 16, missing.c_str()), 3u);
    EXPECT_EQ(GetPrivateProfileIntW(L"a", L"b", 42, missing.c_str()), 42u);
    std::wstring utf16 = dir.Write("u16.ini", "\xFF\xFE" + kel::text::WideToUtf16LeBytes(L"[s]\r\nk=مقدار\r\n"));
    GetPrivateProfileStringW(L"s", L"k", L"", buf, 16, utf16.c_str());
    EXPECT_EQ(std::wstring(buf), L"مقدار");
}

// What is no regular file, or too large to be a profile file, reads as a
// missing file at once, and the reason is kept for the reader's message.
TEST(Profile, WhatCannotBeReadReadsAsMissingAndSaysWhy) {
    kel::testing::ScratchDir dir("profile-not-a-file");
    const std::wstring path = dir.File("voices.ini");
    wchar_t buf[16];
    for (kel::testing::NotAFile kind : kel::testing::AllNotAFiles()) {
        SCOPED_TRACE(kel::testing::NotAFileName(kind));
        ASSERT_TRUE(kel::testing::MakeNotAFile(dir.Path() / "voices.ini", kind));
        const kel::testing::BlockingGuard guard;
        EXPECT_EQ(GetPrivateProfileStringW(L"general", L"digits", L"def", buf, 16, path.c_str()), 3u);
        EXPECT_EQ(kel::win::ProfileProblem(path), kel::testing::NotAFileReason(kind));
    }
    std::filesystem::remove_all(dir.Path() / "voices.ini");
    EXPECT_EQ(kel::win::ProfileProblem(path), "") << "a missing file is no problem";
    std::string large = "[general]\r\ndigits=1\r\n";
    large.resize(kel::files::kProfileBound + 1, ';');
    dir.Write("voices.ini", large);
    EXPECT_EQ(GetPrivateProfileIntW(L"general", L"digits", 7, path.c_str()), 7u);
    EXPECT_EQ(kel::win::ProfileProblem(path), "it is larger than 4 MB");
}

} // namespace
