// A voices.ini that is no settings file is told apart from one that is, and
// kept aside byte for byte; the empty user dictionary is written once.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/stat.h>

#include "engines/settings/settings_file_check.h"
#include "engines/settings/user_dictionary.h"
#include "platform/text/utf.h"
#include "testing/scratch_dir.h"

namespace {

using kel::ini::SettingsFileFault;

TEST(SettingsFileCheck, TellsTheFaultsOfAFileThatIsNoSettingsFile) {
    kel::testing::ScratchDir dir("settings-check");
    const struct {
        const char* what;
        std::string bytes;
        SettingsFileFault fault;
    } cases[] = {
        {"UTF-8", "; mine\r\n[General]\r\nlang_id=429\r\n", SettingsFileFault::None},
        {"UTF-8 with its mark", "\xEF\xBB\xBF[general]\r\n", SettingsFileFault::None},
        {"UTF-16LE", std::string("\xFF\xFE[\0g\0e\0n\0e\0r\0a\0l\0]\0", 20), SettingsFileFault::None},
        {"a replacement character written as such", "[general]\r\nx=\xEF\xBF\xBD\r\n", SettingsFileFault::None},
        {"random bytes", std::string("\x93\x00\xFFq[general]\x01", 14), SettingsFileFault::NotText},
        {"UTF-16LE cut in the middle", std::string("\xFF\xFE[\0g\0e", 7), SettingsFileFault::NotText},
        {"a lone surrogate", std::string("\xFF\xFE[\0\x00\xD8g\0", 8), SettingsFileFault::NotText},
        {"Latin-1", "[general]\r\nespeakdir=/home/J\xF6rg\r\n", SettingsFileFault::InvalidUtf8},
        {"an overlong form", "[general]\r\nx=\xC0\xAF\r\n", SettingsFileFault::InvalidUtf8},
        {"no general section", "[voice0]\r\ntoken-id=Kelmoro3-Dalo\r\n", SettingsFileFault::NoGeneralSection},
        {"an empty file", "", SettingsFileFault::NoGeneralSection},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(kel::ini::CheckSettingsFile(dir.Write("voices.ini", c.bytes)), c.fault);
    }
    EXPECT_EQ(kel::ini::CheckSettingsFile(dir.File("missing.ini")), SettingsFileFault::None);
}

TEST(SettingsFileCheck, ABadFileIsKeptByteForByteUnderADatedName) {
    kel::testing::ScratchDir dir("settings-keep");
    const std::string bytes("\x93\x00\xFF garbage", 11);
    const std::time_t now = 1710914400; // a moment of 20 March 2024
    std::tm local {};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "voices.ini.bad-%Y%m%d-%H%M%S", &local);

    std::wstring kept;
    std::string error;
    ASSERT_TRUE(kel::ini::KeepBadSettingsFile(dir.Write("voices.ini", bytes), now, kept, error)) << error;
    EXPECT_EQ(kept, dir.File(stamp));
    EXPECT_EQ(dir.Read(stamp), bytes);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "voices.ini"));

    // A second bad file in the same second takes the next name.
    ASSERT_TRUE(kel::ini::KeepBadSettingsFile(dir.Write("voices.ini", "second"), now, kept, error)) << error;
    EXPECT_EQ(kept, dir.File(std::string(stamp) + "-2"));
    EXPECT_EQ(dir.Read(stamp), bytes);
    EXPECT_EQ(dir.Read(std::string(stamp) + "-2"), "second");

    EXPECT_FALSE(kel::ini::KeepBadSettingsFile(dir.File("missing.ini"), now, kept, error));
    EXPECT_FALSE(error.empty());
}

TEST(UserDictionary, AnEmptyOneIsWrittenOnlyWhereThereIsNone) {
    kel::testing::ScratchDir dir("user-dictionary");
    std::string error;
    const std::wstring path = dir.File("UserDictionary.dict");
    ASSERT_TRUE(kel::ini::EnsureUserDictionary(path, error)) << error;
    EXPECT_EQ(dir.Read("UserDictionary.dict"), "\xFF\xFE");
    struct stat st {};
    ASSERT_EQ(stat((dir.Path() / "UserDictionary.dict").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const std::string words = kel::text::WideToUtf16LeBytes(L"\uFEFFword#wo:rd#N\r\n");
    dir.Write("UserDictionary.dict", words);
    ASSERT_TRUE(kel::ini::EnsureUserDictionary(path, error)) << error;
    EXPECT_EQ(dir.Read("UserDictionary.dict"), words);

    EXPECT_FALSE(kel::ini::EnsureUserDictionary(dir.File("no/such/folder/UserDictionary.dict"), error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(kel::ini::EnsureUserDictionary(L"", error));
}

} // namespace
