#include <gtest/gtest.h>

#include <string>

#include "engines/settings/ini.h"
#include "platform/win/profile_cache.h"
#include "testing/scratch_dir.h"

namespace {

class IniTest : public ::testing::Test {
protected:
    void SetUp() override { ini.SetFilePath(dir.File("test.ini").c_str()); }
    void Given(const std::string& text) { dir.Write("test.ini", "[s]\n" + text); }

    kel::testing::ScratchDir dir {"ini"};
    CIni ini;
};

TEST_F(IniTest, IntegersConvertLikeTheCLibrary) {
    struct Case {
        const char* value;
        int base;
        int32_t want;
    } cases[] = {
        {"42", 10, 42},
        {" -5", 10, -5},
        {"+7", 10, 7},
        {"12abc", 10, 12},
        {"abc", 10, -99},
        {"", 10, -99},
        {"-1", 10, -1},
        {"4294967295", 10, -1},
        {"99999999999", 10, -1},
        {"409", 16, 1033},
        {"0x429", 16, 1065},
        {"1065", 16, 0x1065},
        {"0xg", 16, 0},
        {"101", 2, 5},
        {"17", 8, 15},
        {"19", 7, 19},
        {"2147483648", 10, INT32_MIN},
    };
    for (const auto& c : cases) {
        Given(std::string("v=") + c.value + "\n");
        EXPECT_EQ(ini.ReadInt(L"S", L"V", -99, c.base), c.want) << c.value << " base " << c.base;
    }
    EXPECT_EQ(ini.ReadInt(L"s", L"missing", -99), -99);
    EXPECT_EQ(ini.ReadUnsigned(L"s", L"v", 0), 2147483648u);
    // Only the first 64 characters are converted.
    Given("v=" + std::string(64, '0') + "5\n");
    EXPECT_EQ(ini.ReadInt(L"s", L"v", -99), 0);
}

// A value that is no number (or no flag) gives the default and is noted,
// with its section and key, for the reader to report.
TEST_F(IniTest, ValuesThatCannotBeReadGiveTheDefaultAndAreNoted) {
    Given("rate=abc\npitch=12abc\nflag=maybe\nempty=\nvolume= -x\n");
    EXPECT_EQ(ini.ReadInt(L"s", L"rate", 50), 50);
    EXPECT_EQ(ini.ReadInt(L"s", L"pitch", 50), 12) << "a number followed by more still reads";
    EXPECT_TRUE(ini.ReadFlag(L"s", L"flag", true));
    EXPECT_EQ(ini.ReadInt(L"s", L"empty", 7), 7);
    EXPECT_EQ(ini.ReadUnsigned(L"s", L"volume", 9), 9u);
    EXPECT_EQ(ini.ReadInt(L"s", L"missing", 3), 3);
    ASSERT_EQ(ini.Unreadable().size(), 3u);
    EXPECT_EQ(ini.Unreadable()[0].key, L"rate");
    EXPECT_EQ(ini.Unreadable()[0].value, L"abc");
    EXPECT_EQ(ini.Unreadable()[1].key, L"flag");
    EXPECT_EQ(ini.Unreadable()[2].section, L"s");
    EXPECT_EQ(ini.Unreadable()[2].value, L"-x");
}

TEST_F(IniTest, FlagsAcceptWordsAndNumbers) {
    struct Case {
        const char* value;
        bool def;
        bool want;
    } cases[] = {
        {"Yes", false, true},  {"YES", false, true}, {"tRuE", false, true},      {"2", false, true},
        {"-1", false, true},   {"no", true, false},  {"false", true, false},     {"0", true, false},
        {"", true, true},      {"", false, false},   {"yes please", true, true}, {"yes please", false, false},
        {"maybe", true, true},
    };
    for (const auto& c : cases) {
        Given(std::string("f=") + c.value + "\n");
        EXPECT_EQ(ini.ReadFlag(L"s", L"f", c.def), c.want) << "'" << c.value << "'";
    }
    EXPECT_TRUE(ini.ReadFlag(L"s", L"missing", true));
}

TEST_F(IniTest, TextIsAlwaysTerminatedAndLongValuesReadWhole) {
    Given("t=abcdef\nlong=" + std::string(1500, 'x') + "\n");
    wchar_t field[4];
    std::fill(std::begin(field), std::end(field), L'#');
    EXPECT_EQ(ini.ReadText(L"s", L"t", field, 4, nullptr), 4u); // cut: answers the capacity
    EXPECT_EQ(std::wstring(field), L"abc");
    wchar_t big[2000];
    EXPECT_EQ(ini.ReadText(L"s", L"long", big, 2000, nullptr), 1500u);
    EXPECT_EQ(std::wstring(big), std::wstring(1500, L'x'));
    EXPECT_EQ(ini.ReadText(L"s", L"missing", big, 2000, L"dflt"), 4u);
    EXPECT_EQ(std::wstring(big), L"dflt");
    EXPECT_EQ(ini.ReadText(L"s", L"missing", big, 2000, nullptr), 0u);
    EXPECT_EQ(big[0], L'\0');
    EXPECT_EQ(ini.ReadText(nullptr, L"t", big, 2000, L"d"), 1u); // no section: the default
    EXPECT_EQ(ini.ReadText(L"s", L"t", big, 0, nullptr), 0u);
}

TEST_F(IniTest, SectionsFoundWithoutRegardToCaseInALongList) {
    std::string text;
    for (int i = 0; i < 100; ++i) text += "[section-number-" + std::to_string(i) + "]\n";
    dir.Write("test.ini", text + "[Voice11]\n");
    EXPECT_TRUE(ini.HasSection(L"VOICE11"));
    EXPECT_TRUE(ini.HasSection(L"Section-Number-0"));
    EXPECT_FALSE(ini.HasSection(L"voice1"));
    EXPECT_FALSE(ini.HasSection(nullptr));
    CIni without;
    EXPECT_FALSE(without.HasSection(L"voice11"));
    EXPECT_EQ(without.ReadInt(L"s", L"v", 7), 7);
}

// A reader of many values inside a read scope reads the file once: the values
// and sections come from that reading until the scope ends or a value is stored.
TEST_F(IniTest, AReadScopeAnswersFromOneReadUntilAStore) {
    Given("v=1\nt=long text\n[Voice3]\n");
    {
        const kel::win::ProfileReadScope oneReading;
        const unsigned long readsBefore = kel::win::ProfileReadCount();
        EXPECT_EQ(ini.ReadInt(L"s", L"v", 0), 1);
        dir.Write("test.ini", "[s]\nv=2\n");
        wchar_t text[16];
        EXPECT_EQ(ini.ReadInt(L"s", L"v", 0), 1);
        EXPECT_EQ(ini.ReadText(L"S", L"T", text, 16, nullptr), 9u);
        EXPECT_EQ(std::wstring(text), L"long text");
        EXPECT_TRUE(ini.HasSection(L"voice3"));
        EXPECT_EQ(kel::win::ProfileReadCount() - readsBefore, 1u);
    }
    {
        const kel::win::ProfileReadScope oneReading;
        EXPECT_EQ(ini.ReadInt(L"s", L"v", 0), 2);
        EXPECT_FALSE(ini.HasSection(L"voice3"));
        ASSERT_TRUE(ini.StoreInt(L"s", L"v", 3));
        EXPECT_EQ(ini.ReadInt(L"s", L"v", 0), 3) << "a store is read back";

        CIni missing;
        missing.SetFilePath(dir.File("none.ini").c_str());
        EXPECT_EQ(missing.ReadInt(L"s", L"v", 7), 7);
        EXPECT_FALSE(missing.HasSection(L"s"));
    }
}

TEST_F(IniTest, StoresWriteEachBaseAndRefuseMissingNames) {
    struct Case {
        int32_t value;
        int base;
        const char* want;
    } cases[] = {
        {-5, 10, "-5"}, {1065, 16, "429"}, {-1, 16, "FFFFFFFF"}, {5, 2, "101"},
        {0, 2, "0"},    {8, 8, "10"},      {12, 3, "12"},        {INT32_MIN, 10, "-2147483648"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(ini.StoreInt(L"s", L"v", c.value, c.base));
        EXPECT_EQ(dir.Read("test.ini"), std::string("[s]\r\nv=") + c.want + "\r\n") << c.value << " base " << c.base;
    }
    EXPECT_TRUE(ini.StoreUnsigned(L"s", L"v", 4294967295u));
    EXPECT_EQ(ini.ReadUnsigned(L"s", L"v", 0), 4294967295u);
    EXPECT_TRUE(ini.StoreFlag(L"s", L"f", true));
    EXPECT_TRUE(ini.ReadFlag(L"s", L"f", false));
    EXPECT_TRUE(ini.StoreFlag(L"s", L"f", false));
    EXPECT_FALSE(ini.ReadFlag(L"s", L"f", true));
    EXPECT_TRUE(ini.StoreText(L"s", L"t", nullptr));
    wchar_t buf[8];
    EXPECT_EQ(ini.ReadText(L"s", L"t", buf, 8, L"dflt"), 0u);
    EXPECT_FALSE(ini.StoreText(nullptr, L"t", L"x"));
    EXPECT_FALSE(ini.StoreText(L"s", nullptr, L"x"));
    ini.SetFilePath(nullptr);
    EXPECT_EQ(ini.GetFilePath(), nullptr);
    EXPECT_FALSE(ini.StoreInt(L"s", L"v", 1));
}

} // namespace
