#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/stat.h>

#include "platform/files/input_file.h"
#include "platform/text/utf.h"
#include "platform/win/last_error.h"
#include "platform/win/profile.h"
#include "testing/scratch_dir.h"

namespace {

class ProfileWriteTest : public ::testing::Test {
protected:
    std::wstring Get(const wchar_t* section, const wchar_t* key) {
        wchar_t buffer[128];
        GetPrivateProfileStringW(section, key, L"<none>", buffer, 128, ini.c_str());
        return buffer;
    }
    // No temporary file may be left beside the settings.
    void ExpectOnlyTheFile() {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
            ++count;
            EXPECT_EQ(entry.path().filename(), "voices.ini");
        }
        EXPECT_EQ(count, 1);
    }

    kel::testing::ScratchDir dir {"profile-write"};
    std::wstring ini = dir.File("voices.ini");
};

TEST_F(ProfileWriteTest, EditsKeepCommentsUnknownLinesAndLineBreaks) {
    dir.Write("voices.ini", "; written at install\n"
                            "[general]\n"
                            "digits = 1\n"
                            "some line of another tool\n"
                            "\n"
                            "[voice0]\n"
                            "token-id=Dalo\n"
                            "; keep me\n"
                            "\n");
    EXPECT_TRUE(WritePrivateProfileStringW(L"GENERAL", L"Digits", L"2", ini.c_str()));
    EXPECT_TRUE(WritePrivateProfileStringW(L"general", L"puncs", L"3", ini.c_str()));
    EXPECT_TRUE(WritePrivateProfileStringW(L"Voice0", L"pitch_value", L"60", ini.c_str()));
    EXPECT_TRUE(WritePrivateProfileStringW(L"voice1", L"en-name", L"Feru", ini.c_str()));
    EXPECT_EQ(dir.Read("voices.ini"), "; written at install\n"
                                      "[general]\n"
                                      "digits=2\n"
                                      "some line of another tool\n"
                                      "puncs=3\n"
                                      "\n"
                                      "[voice0]\n"
                                      "token-id=Dalo\n"
                                      "; keep me\n"
                                      "pitch_value=60\n"
                                      "\n"
                                      "[voice1]\n"
                                      "en-name=Feru\n");
    EXPECT_EQ(Get(L"general", L"digits"), L"2");
    ExpectOnlyTheFile();

    EXPECT_TRUE(WritePrivateProfileStringW(L"general", L"PUNCS", nullptr, ini.c_str()));
    EXPECT_TRUE(WritePrivateProfileStringW(L"VOICE1", nullptr, nullptr, ini.c_str()));
    EXPECT_EQ(Get(L"general", L"puncs"), L"<none>");
    EXPECT_EQ(Get(L"voice1", L"en-name"), L"<none>");
    EXPECT_EQ(Get(L"voice0", L"token-id"), L"Dalo");
    EXPECT_TRUE(WritePrivateProfileStringW(nullptr, nullptr, nullptr, ini.c_str())); // a flush: nothing to do
}

TEST_F(ProfileWriteTest, NewFileIsUtf8WithWindowsLineBreaks) {
    EXPECT_TRUE(WritePrivateProfileStringW(L"general", L"espeakdir", L"/home/\x06A9\x0627\x0631\x0628\x0631/espeak",
                                           ini.c_str()));
    EXPECT_EQ(dir.Read("voices.ini"),
              "[general]\r\nespeakdir=/home/\xDA\xA9\xD8\xA7\xD8\xB1\xD8\xA8\xD8\xB1/espeak\r\n");
    // Removing from a file that does not exist creates nothing.
    std::wstring other = dir.File("other.ini");
    EXPECT_TRUE(WritePrivateProfileStringW(L"general", L"x", nullptr, other.c_str()));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "other.ini"));
}

TEST_F(ProfileWriteTest, EncodingOfAnExistingFileIsKept) {
    struct Case {
        std::string bom;
        bool utf16;
    } cases[] = {{"\xEF\xBB\xBF", false}, {"\xFF\xFE", true}};
    for (const auto& c : cases) {
        std::wstring text = L"[general]\r\nlang_id=409\r\n";
        dir.Write("voices.ini", c.bom + (c.utf16 ? kel::text::WideToUtf16LeBytes(text) : kel::text::WideToUtf8(text)));
        EXPECT_TRUE(WritePrivateProfileStringW(L"general", L"lang_id", L"429", ini.c_str()));
        std::wstring want = L"[general]\r\nlang_id=429\r\n";
        EXPECT_EQ(dir.Read("voices.ini"),
                  c.bom + (c.utf16 ? kel::text::WideToUtf16LeBytes(want) : kel::text::WideToUtf8(want)));
    }
}

TEST_F(ProfileWriteTest, TextThatWouldBreakTheFileIsRefused) {
    const std::string before = "[general]\nx=1\n";
    dir.Write("voices.ini", before);
    struct Case {
        const wchar_t* section;
        const wchar_t* key;
        const wchar_t* value;
    } cases[] = {
        {L"general", L"x", L"1\r\n[voice0]"},
        {L"general", L"a=b", L"1"},
        {L"general", L"[voice0]", L"1"},
        {L"general", L";x", L"1"},
        {L"gen]eral", L"x", L"1"},
        {L"general", L"", L"1"},
        {nullptr, L"x", L"1"},
    };
    for (const auto& c : cases) {
        SetLastError(0);
        EXPECT_FALSE(WritePrivateProfileStringW(c.section, c.key, c.value, ini.c_str()));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
    EXPECT_EQ(dir.Read("voices.ini"), before);

    std::wstring nowhere = dir.File("missing/voices.ini");
    EXPECT_FALSE(WritePrivateProfileStringW(L"general", L"x", L"1", nowhere.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    ExpectOnlyTheFile();
}

TEST_F(ProfileWriteTest, AFileThatMayNotBeWrittenStaysAsItIs) {
    // Read-only for everyone (root's writes included, as with the read-only
    // attribute), or no file at all but a folder of that name.
    const std::string before = "[general]\nx=1\n";
    dir.Write("voices.ini", before);
    ASSERT_EQ(chmod((dir.Path() / "voices.ini").c_str(), 0444), 0);
    for (const wchar_t* value : {L"2", static_cast<const wchar_t*>(nullptr)}) {
        SetLastError(0);
        EXPECT_FALSE(WritePrivateProfileStringW(L"general", L"x", value, ini.c_str()));
        EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    }
    EXPECT_EQ(dir.Read("voices.ini"), before);
    struct stat st {};
    ASSERT_EQ(stat((dir.Path() / "voices.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    ExpectOnlyTheFile();

    std::filesystem::create_directories(dir.Path() / "folder.ini");
    std::wstring folder = dir.File("folder.ini");
    EXPECT_FALSE(WritePrivateProfileStringW(L"general", L"x", L"1", folder.c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "folder.ini"));

    // Larger than the readers read: a rewrite would lose what they never saw.
    std::string large = "[general]\nx=1\n";
    large.resize(kel::files::kProfileBound + 1, ';');
    dir.Write("large.ini", large);
    const std::wstring largePath = dir.File("large.ini");
    SetLastError(0);
    EXPECT_FALSE(WritePrivateProfileStringW(L"general", L"x", L"2", largePath.c_str()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_TOO_LARGE);
    EXPECT_EQ(dir.Read("large.ini"), large);
}

} // namespace
