// voices.ini as the main dialog reads and writes it: what it does not own
// stays as it was, voice sections keep their numbers, and values at the ends
// of their ranges survive.
#include <sstream>

#include "ormandel/tests/main_dialog_fixture.h"

namespace ormandel::fakes {
namespace {

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A file as people and other programs leave it: the general section in
// capitals, comments, blank lines, keys of the engine and of no one, values
// in other spellings than the program writes.
const char kLivedIn[] = "; Kelmoro voices\r\n"
                        "[General]\r\n"
                        "lang_id=429\r\n"
                        "jaws-warning=Yes\r\n"
                        "digits=1\r\n"
                        "puncs=3\r\n"
                        "templates=7\r\n"
                        "templateactive=2\r\n"
                        "diacritics=2\r\n"
                        "punctuationsread1=4294967295\r\n"
                        "punctuationsread2=12\r\n"
                        "punctuationsread3=0\r\n"
                        "loadamiyane=true\r\n"
                        "loadarabic=no\r\n"
                        "foreignlanguage=4\r\n"
                        "systemmode=4\r\n"
                        "doreversing=0\r\n"
                        "he2noqte=true\r\n"
                        "espeakdir=/usr/lib/x86_64-linux-gnu\r\n"
                        "espeakdirisvalid=1\r\n"
                        "futurekey=kept\r\n"
                        "\r\n"
                        "[voice0]\r\n"
                        "token-id=Kelmoro3-Dalo\r\n"
                        "en-name=Dalo\r\n"
                        "pitch_value=100\r\n"
                        "volume_value=0\r\n"
                        "rate_value=50\r\n"
                        "eloquence_default_rate=57\r\n"
                        "foreign_voice=7\r\n"
                        "voice_freq=16000\r\n"
                        "; Feru sits in voice2: there is no voice1\r\n"
                        "[voice2]\r\n"
                        "token-id=Kelmoro3-Feru\r\n"
                        "en-name=Feru\r\n"
                        "pitch_value=30\r\n"
                        "volume_value=60\r\n"
                        "rate_value=70\r\n"
                        "eloquence_default_rate=80\r\n"
                        "foreign_voice=1\r\n"
                        "[voice12]\r\n"
                        "pitch_value=5\r\n";

// The program's own keys, which it writes in its own form.
bool Owned(const std::string& line) {
    for (const char* key :
         {"jaws-warning=", "digits=", "puncs=", "templates=", "diacritics=", "punctuationsread",
          "loadamiyane=", "loadarabic=", "foreignlanguage=", "systemmode=", "espeakdir=", "espeakdirisvalid=",
          "pitch_value=", "volume_value=", "rate_value=", "eloquence_default_rate=", "foreign_voice="})
        if (line.starts_with(key)) return true;
    return false;
}

TEST_F(MainDialogTest, SavingUnchangedKeepsEveryLineItDoesNotOwn) {
    Start(kLivedIn, ids::kMainPersian);
    ASSERT_TRUE(dialog->SaveSettings());
    std::vector<std::string> before = LinesOf(kLivedIn), after = LinesOf(File());
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        if (Owned(before[i]))
            EXPECT_EQ(after[i].substr(0, after[i].find('=')), before[i].substr(0, before[i].find('=')));
        else
            EXPECT_EQ(after[i], before[i]) << "line " << i;
    }
    // Written in the program's own form, with the values it read.
    for (const char* line : {"jaws-warning=1\r", "loadamiyane=1\r", "loadarabic=0\r", "templates=7\r",
                             "punctuationsread1=4294967295\r", "pitch_value=100\r", "volume_value=0\r"})
        EXPECT_NE(std::find(after.begin(), after.end(), line), after.end()) << line;
    // "[General]" was updated in place, not joined by a "[general]".
    std::string file = File();
    EXPECT_EQ(file.find("[general]"), std::string::npos);
    EXPECT_EQ(file.find("[voice1]"), std::string::npos);
}

TEST_F(MainDialogTest, VoiceSectionsWithAGapKeepTheirNumbers) {
    Start(kLivedIn, ids::kMainPersian);
    ASSERT_EQ(dialog->Settings().voices.size(), 2u);
    dialog->Settings().voices[1].pitch = 90;
    Notice(kNoticeChanged);
    Command(ids::kOk);
    std::string file = File();
    EXPECT_EQ(file.find("[voice1]"), std::string::npos);
    size_t feru = file.find("[voice2]");
    ASSERT_NE(feru, std::string::npos);
    EXPECT_NE(file.find("pitch_value=90\r\n", feru), std::string::npos);
    EXPECT_NE(file.find("pitch_value=100\r\n"), std::string::npos);
}

TEST_F(MainDialogTest, PitchOfAHundredSurvivesStartAndOk) {
    Start(kLivedIn, ids::kMainPersian);
    EXPECT_EQ(dialog->Settings().voices[0].pitch, 100);
    Notice(kNoticeChanged);
    Command(ids::kOk);
    ASSERT_FALSE(dialog->IsWindowVisible());
    EXPECT_TRUE(FileHas("pitch_value=100"));
    EXPECT_EQ(dialog->Settings().voices[0].pitch, 100);
}

} // namespace
} // namespace ormandel::fakes
