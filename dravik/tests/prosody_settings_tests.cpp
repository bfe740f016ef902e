#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "dravik/shared/error/error.h"
#include "dravik/shared/logger/logger.h"
#include "dravik/stages/prosody/duration/duration_statistics.h"
#include "dravik/stages/prosody/settings/ini.h"
#include "dravik/stages/prosody/settings/prosody_settings.h"
#include "platform/text/utf.h"
#include "testing/scratch_dir.h"

namespace {

using namespace nsDSP;

const char* const kKeys[] = {"break1_interword",
                             "break2_intersentence",
                             "break3_endofsentence",
                             "breakrate",
                             "speechrate",
                             "duration_std_compression_ratio",
                             "f0mean",
                             "f0std",
                             "intensitymean",
                             "intensitystd",
                             "f0std_compression_ratio",
                             "intensity_mean_compression_ratio",
                             "intensity_std_compression_ratio"};

std::string Records(const std::string& codes = "_?aAbcdefgGhijkKlmnowpqrsStuvxyzZ") {
    std::string out;
    for (size_t i = 0; i < codes.size(); ++i)
        out += std::string(1, codes[i]) + " " + std::to_string(40 + i) + " " + std::to_string(i % 7) + "\n";
    return out;
}

class ProsodySettingsTest : public ::testing::Test {
protected:
    // Loads a Global.dat with these bytes over statistics whose means are 100
    // and deviations 10.
    CProsodySettings Load(const std::string& bytes) {
        statistics = PhoneStatisticsTable {};
        for (auto& row : statistics) row = {100.0f, 10.0f, 2.0f, 3.0f};
        CProsodySettings s;
        s.Load(dir.Write("Global.dat", bytes), statistics, &logger);
        return s;
    }
    std::wstring LogText() {
        logger.Close();
        return kel::text::Utf16LeBytesToWide(dir.Read("log.txt"));
    }

    kel::testing::ScratchDir dir {"prosody-settings"};
    CLogger logger {dir.File("log.txt")};
    PhoneStatisticsTable statistics;
    void SetUp() override { logger.InitLogger(); }
};

TEST_F(ProsodySettingsTest, ReadsEveryKeyAndAppliesTheRatios) {
    CProsodySettings s = Load("[general]\r\nbreak1_interword=70\r\nbreak2_intersentence=300\r\n"
                              "break3_endofsentence=500\r\nbreakrate=0.8\r\nspeechrate=1.2\r\n"
                              "duration_std_compression_ratio=0.5\r\nf0mean=110.5\r\nf0std=30\r\nintensitymean=1\r\n"
                              "intensitystd=2\r\nf0std_compression_ratio=0.5\r\nintensity_mean_compression_ratio=2\r\n"
                              "intensity_std_compression_ratio=3\r\n");
    EXPECT_EQ(s.break1_interword, 70);
    EXPECT_EQ(s.break2_intersentence, 300);
    EXPECT_EQ(s.break3_endofsentence, 500);
    EXPECT_DOUBLE_EQ(s.breakrate, 0.8);
    EXPECT_DOUBLE_EQ(s.f0mean, 110.5);
    EXPECT_DOUBLE_EQ(s.f0std, 15.0); // 30 scaled by 0.5
    EXPECT_DOUBLE_EQ(s.intensitymean, 1.0);
    EXPECT_DOUBLE_EQ(s.intensitystd, 2.0);
    for (const auto& row : statistics) { // every row, the pause included
        EXPECT_FLOAT_EQ(row.durationMean, 120.0f);
        EXPECT_FLOAT_EQ(row.durationStd, 5.0f);
        EXPECT_FLOAT_EQ(row.intensityMean, 4.0f);
        EXPECT_FLOAT_EQ(row.intensityStd, 9.0f);
    }
}

TEST_F(ProsodySettingsTest, MissingEmptyOrUnusableKeysKeepTheirDefaults) {
    const struct {
        const char* file;
        double f0mean;
        double f0std;
        int b1;
        int b3;
        float mean;
        bool logged;
    } cases[] = {
        {"", 120.0, 25.0, 60, 400, 100.0f, false},                      // empty file
        {"[other]\nf0mean=200\n", 120.0, 25.0, 60, 400, 100.0f, false}, // no section "general"
        {"[general]\nf0mean=\nspeechrate=\n", 120.0, 25.0, 60, 400, 100.0f, false},
        {"[general]\nspeechrate=0\nf0mean=0\nf0std=-3\n", 120.0, 25.0, 60, 400, 100.0f, true},
        {"[general]\nf0mean=abc\nspeechrate=nan\nf0std=1e300\n", 120.0, 25.0, 60, 400, 100.0f, true},
        {"[general]\nf0std_compression_ratio=0\n", 120.0, 25.0, 60, 400, 100.0f, true},
        {"[general]\nbreak1_interword=120ms\nbreak3_endofsentence=70000\n", 120.0, 25.0, 120, 400, 100.0f, true},
        {"[general]\nbreak1_interword=  45\nbreak3_endofsentence=x\nspeechrate=1.5x\n", 120.0, 25.0, 45, 400, 150.0f,
         false},
    };
    for (const auto& c : cases) {
        CProsodySettings s = Load(c.file);
        EXPECT_DOUBLE_EQ(s.f0mean, c.f0mean) << c.file;
        EXPECT_DOUBLE_EQ(s.f0std, c.f0std) << c.file;
        EXPECT_EQ(s.break1_interword, c.b1) << c.file;
        EXPECT_EQ(s.break2_intersentence, 250) << c.file;
        EXPECT_EQ(s.break3_endofsentence, c.b3) << c.file;
        EXPECT_FLOAT_EQ(statistics[5].durationMean, c.mean) << c.file;
        EXPECT_FLOAT_EQ(statistics[5].durationStd, 10.0f) << c.file;
    }
    const std::wstring log = LogText();
    // A value out of range is named with its file, its key and the range.
    const std::wstring file = dir.File("Global.dat") + L": ";
    for (const wchar_t* line : {L"speechrate=0 is out of range (above 0, at most 10) and was ignored.",
                                L"f0std=-3 is out of range (above 0, at most 1000 Hz) and was ignored.",
                                L"f0std_compression_ratio=0 is out of range (above 0, at most 10)",
                                L"speechrate=nan is out of range", L"f0std=1e300 is out of range",
                                // A pause is held in 16 bits: a longer one would wrap to another.
                                L"break3_endofsentence=70000 is out of range (0 to 65535 ms) and was ignored."})
        EXPECT_NE(log.find(L"CProsodySettings::Load: " + file + line), std::wstring::npos)
            << kel::text::WideToUtf8(line);
    // A value that is no number is named with its file and key.
    for (const wchar_t* key : {L"f0mean=abc cannot be read (above 0, at most 1000 Hz); the default is used.",
                               L"break3_endofsentence=x cannot be read (0 to 65535 ms); the default is used."})
        EXPECT_NE(log.find(L"Global.dat: " + std::wstring(key)), std::wstring::npos) << kel::text::WideToUtf8(key);
    EXPECT_EQ(log.find(L"speechrate=1.5x cannot be read"), std::wstring::npos) << "a number with more after it reads";
}

TEST_F(ProsodySettingsTest, ValuesAreCutToSixtyFourCharactersAndReadTheSameInUtf16) {
    const std::string digits = std::string(60, '0') + "1234" + "5"; // the 5 is the 65th character
    CProsodySettings s = Load("[general]\nbreak2_intersentence=" + digits + "\n");
    EXPECT_EQ(s.break2_intersentence, 1234);

    const std::string text = "[general]\r\nf0mean=95.5\r\nbreak1_interword=33\r\n";
    s = Load("\xFF\xFE" + kel::text::WideToUtf16LeBytes(kel::text::Utf8ToWide(text)));
    EXPECT_DOUBLE_EQ(s.f0mean, 95.5);
    EXPECT_EQ(s.break1_interword, 33);
    s = Load("\xEF\xBB\xBF" + text);
    EXPECT_DOUBLE_EQ(s.f0mean, 95.5);

    // The reader's own forms: a missing key and a null key give empty text.
    CIni ini(dir.File("Global.dat"));
    EXPECT_EQ(ini.ReadText(L"nothing"), L"");
    EXPECT_EQ(ini.ReadText(nullptr), L"");
    EXPECT_EQ(ini.ReadInt(L"nothing", 7), 7u);
    EXPECT_DOUBLE_EQ(ini.ReadReal(2.5, L"nothing"), 2.5);
}

TEST_F(ProsodySettingsTest, TheShippedVoicesCarryEveryKeyAndAllPhones) {
    const char* env = std::getenv("KELMORO_SOURCE_DIR");
    const std::filesystem::path source =
        env ? std::filesystem::path(env) : std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
    for (const char* voice : {"dalo", "feru"}) {
        const std::filesystem::path folder = source / "data/voices" / voice;
        CIni ini(kel::text::Utf8ToWide((folder / "Global.dat").string()));
        for (const char* key : kKeys)
            EXPECT_FALSE(ini.ReadText(kel::text::Utf8ToWide(key).c_str()).empty()) << voice << " " << key;
        PhoneStatisticsTable table {};
        ASSERT_NO_THROW(ReadDurationStatistics(kel::text::Utf8ToWide((folder / "Duration.dat").string()), table))
            << voice;
        for (size_t i = 1; i < kPhoneCount; ++i) {
            EXPECT_GE(table[i].durationMean, 30.0f) << voice << " " << PhoneTable()[i].code;
            EXPECT_LE(table[i].durationMean, 200.0f) << voice << " " << PhoneTable()[i].code;
            EXPECT_GT(table[i].durationStd, 0.0f) << voice << " " << PhoneTable()[i].code;
        }
    }
}

TEST(DurationStatistics, ReadsThirtyThreeRecordsInPhoneOrder) {
    kel::testing::ScratchDir dir("duration-dat");
    PhoneStatisticsTable table {};
    table[0].intensityMean = 7.0f;
    // CRLF lines, a byte-order mark, and records spread over lines as white space allows.
    std::string records = Records();
    std::string crlf;
    for (char c : records) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    ReadDurationStatistics(dir.Write("a.dat", "\xEF\xBB\xBF" + crlf), table);
    EXPECT_FLOAT_EQ(table[0].durationMean, 40.0f);
    EXPECT_FLOAT_EQ(table[32].durationMean, 72.0f);
    EXPECT_FLOAT_EQ(table[32].durationStd, 4.0f);
    EXPECT_FLOAT_EQ(table[0].intensityMean, 7.0f); // untouched

    ReadDurationStatistics(dir.Write("b.dat", "_ 1.5 +2\t? 3e1\n4 " + Records().substr(Records().find("a "))), table);
    EXPECT_FLOAT_EQ(table[0].durationMean, 1.5f);
    EXPECT_FLOAT_EQ(table[1].durationMean, 30.0f);
    EXPECT_FLOAT_EQ(table[1].durationStd, 4.0f);
}

TEST(DurationStatistics, RefusesDamagedFilesWithTheirTextsTheFileAndWhatIsWrong) {
    kel::testing::ScratchDir dir("duration-dat");
    const std::string corrupted = "Error(CDurationPrediction::LoadModel): Data File corrupted. ";
    std::string secondIsA = Records();
    secondIsA[secondIsA.find("\n") + 1] = 'a'; // row 1 must be the glottal stop
    std::string lastMissing = Records();
    lastMissing.resize(lastMissing.rfind("Z"));
    auto with = [](const std::string& from, const std::string& to) {
        std::string records = Records();
        records.replace(records.find(from), from.size(), to);
        return records;
    };
    const struct {
        const char* name;
        std::string bytes;
        std::string why;
    } cases[] = {
        {"second record a", secondIsA, "record 2 is for 'a' where '?' belongs"},
        {"32 records", lastMissing, "it ends after 32 of its 33 records"},
        {"negative", with("b 44", "b -5"), "the mean of 'b', -5, is outside 0 to 32767 ms"},
        {"not a number", with("_ 40", "_ x"), "the mean of '_' is \"x\", no number"},
        {"missing deviation", Records().substr(0, Records().find(" 0\n")), "the deviation of '_' is missing"},
        {"infinite", with("_ 40", "_ inf"), "the mean of '_', inf, is outside 0 to 32767 ms"},
        // A duration is held in 16 bits: a longer mean would wrap to another.
        {"a mean too long", with("a 42", "a 40000"), "the mean of 'a', 40000, is outside 0 to 32767 ms"},
        {"a deviation too long", with("a 42 2", "a 42 32768"), "the deviation of 'a', 32768, is outside 0 to 32767 ms"},
        {"empty", "", "it ends after 0 of its 33 records"},
    };
    for (const auto& c : cases) {
        PhoneStatisticsTable table {};
        try {
            ReadDurationStatistics(dir.Write("d.dat", c.bytes), table);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const Dravik::CError& error) {
            const std::string text = error.what();
            EXPECT_EQ(text, corrupted + (dir.Path() / "d.dat").string() + ": " + c.why) << c.name;
        }
    }
    // The longest mean a duration holds is read.
    PhoneStatisticsTable longest {};
    ReadDurationStatistics(dir.Write("d.dat", with("a 42", "a 32767")), longest);
    EXPECT_FLOAT_EQ(longest[2].durationMean, 32767.0f);

    PhoneStatisticsTable table {};
    std::filesystem::create_directories(dir.Path() / "folder.dat");
    // The text it always had, then the file and the real cause.
    const struct {
        std::wstring path;
        std::string after;
    } files[] = {
        {dir.File("missing.dat"), " " + (dir.Path() / "missing.dat").string() + ": No such file or directory"},
        {dir.File("folder.dat"), " " + (dir.Path() / "folder.dat").string() + ": it is a folder"},
        {std::wstring(), " : no file was named"},
    };
    for (const auto& f : files) {
        try {
            ReadDurationStatistics(f.path, table);
            ADD_FAILURE() << "missing file read";
        } catch (const Dravik::CError& error) {
            const std::string text = error.what();
            EXPECT_EQ(text, "Error(CDurationPrediction::LoadModel): path of data file wasn't correct." + f.after);
        }
    }
}

} // namespace
