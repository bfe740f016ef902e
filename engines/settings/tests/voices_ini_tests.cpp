#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engines/settings/program_settings.h"
#include "engines/settings/voice_settings.h"
#include "platform/text/utf.h"
#include "platform/win/profile_cache.h"
#include "testing/scratch_dir.h"

namespace {

const char kVoicesIni[] = "; installed voices\r\n"
                          "[GENERAL]\r\n"
                          "lang_id=429\r\n"
                          "jaws-warning=no\r\n"
                          "digits=1\r\n"
                          "puncs=3\r\n"
                          "punctuationsread1=4294967295\r\n"
                          "punctuationsread2=5\r\n"
                          "punctuationsread3=6\r\n"
                          "templates=7\r\n"
                          "templateactive=1\r\n"
                          "diacritics=2\r\n"
                          "loadamiyane=Yes\r\n"
                          "loadarabic=1\r\n"
                          "foreignlanguage=4\r\n"
                          "systemmode=3\r\n"
                          "doreversing=0\r\n"
                          "he2noqte=true\r\n"
                          "espeakdir=/usr/share/espeak\r\n"
                          "espeakdirisvalid=1\r\n"
                          "futurekey=kept\r\n"
                          "[voice0]\r\n"
                          "token-id=Dalo\r\n"
                          "en-name=Dalo\r\n"
                          "pitch_value=40\r\n"
                          "voice_freq=16000\r\n"
                          "; Feru sits in voice2: there is no voice1\r\n"
                          "[voice2]\r\n"
                          "token-id=Feru\r\n"
                          "en-name=Feru\r\n"
                          "volume_value=70\r\n"
                          "rate_value=30\r\n"
                          "eloquence_default_rate=60\r\n"
                          "foreign_voice=5\r\n"
                          "[voice12]\r\n"
                          "token-id=Hidden\r\n"
                          "en-name=Hidden\r\n";

class VoicesIniTest : public ::testing::Test {
protected:
    void SetUp() override { ini.SetFilePath(path.c_str()); }

    kel::testing::ScratchDir dir {"voices-ini"};
    std::wstring path = dir.File("voices.ini");
    CIni ini;
};

TEST_F(VoicesIniTest, EngineFindsItsSectionByTokenIdAcrossGaps) {
    dir.Write("voices.ini", kVoicesIni);
    VoiceSettings s;
    ASSERT_TRUE(kel::ini::ReadVoiceSettings(ini, L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Tokens\\FERU", s));
    EXPECT_EQ(s.digits, 1);
    EXPECT_EQ(s.templateActive, 1);
    EXPECT_EQ(s.puncs, 3);
    EXPECT_EQ(s.diacritics, 2);
    EXPECT_EQ(s.foreignLanguage, 4);
    EXPECT_EQ(s.punctuationsRead[0], 4294967295u);
    EXPECT_EQ(s.punctuationsRead[1], 5u);
    EXPECT_EQ(s.punctuationsRead[2], 6u);
    EXPECT_TRUE(s.loadAmiyane);
    EXPECT_TRUE(s.loadArabic);
    EXPECT_EQ(s.systemMode, 3);
    EXPECT_FALSE(s.doReversing);
    EXPECT_TRUE(s.he2Noqte);
    EXPECT_EQ(s.espeakDir, L"/usr/share/espeak");
    EXPECT_EQ(s.espeakDirIsValid, 1);
    EXPECT_EQ(std::wstring(s.enName), L"Feru");
    EXPECT_EQ(s.volume, 70);
    EXPECT_EQ(s.rate, 30);
    EXPECT_EQ(s.pitch, 50); // missing: default
    EXPECT_EQ(s.voiceFreq, 0);
    EXPECT_EQ(s.eloquenceDefaultRate, 60);
    EXPECT_EQ(s.foreignVoice, 5);

    VoiceSettings dalo;
    ASSERT_TRUE(kel::ini::ReadVoiceSettings(ini, L"dalo", dalo));
    EXPECT_EQ(dalo.pitch, 40);
    EXPECT_EQ(dalo.voiceFreq, 16000);
}

TEST_F(VoicesIniTest, EngineWithoutItsSectionKeepsVoiceValues) {
    dir.Write("voices.ini", kVoicesIni);
    VoiceSettings s;
    s.volume = 11;
    EXPECT_FALSE(kel::ini::ReadVoiceSettings(ini, L"Tokens\\Hidden", s)); // voice12 is never looked at
    EXPECT_EQ(s.volume, 11);
    EXPECT_EQ(s.digits, 1); // the general keys are read all the same

    CIni nowhere;
    nowhere.SetFilePath(dir.File("missing.ini").c_str());
    VoiceSettings d;
    EXPECT_FALSE(kel::ini::ReadVoiceSettings(nowhere, L"Dalo", d));
    EXPECT_TRUE(d.doReversing);     // the file's default
    EXPECT_EQ(d.templateActive, 2); // as the installation's file has it
    VoiceSettings fresh;
    EXPECT_EQ(fresh.templateActive, 2);
    EXPECT_FALSE(fresh.doReversing);
}

// Many sections or a large file: the voice is still found, and the file is
// read once for the whole of the engine's read, whatever its size.
TEST_F(VoicesIniTest, LargeFilesAreReadOnceAndTheirSectionListsFit) {
    struct Row {
        const char* what;
        int sections;
        size_t junkBytes;
    } rows[] = {
        {"the default file and 1,000 short sections", 1000, 0},
        {"10,000 sections", 10000, 0},
        {"sections whose list ends one short of a buffer step", 0, 0},
        {"1 MB of junk lines", 0, 1 << 20},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        std::string text = kVoicesIni;
        for (int i = 0; i < r.sections; ++i) text += "[s" + std::to_string(i) + "]\r\nk=v\r\n";
        // The names before take 30 characters; 37 of 13 fill the first
        // buffer of 512 to its last character.
        if (r.sections == 0 && r.junkBytes == 0)
            for (int i = 0; i < 300; ++i)
                text += "[sec" + std::string(9 - std::to_string(i).size(), '0') + std::to_string(i) + "]\r\n";
        for (size_t n = 0; n < r.junkBytes; n += 12) text += "junk line!\r\n";
        dir.Write("voices.ini", text);
        const unsigned long readsBefore = kel::win::ProfileReadCount();
        VoiceSettings s;
        ASSERT_TRUE(kel::ini::ReadVoiceSettings(ini, L"Tokens\\Feru", s));
        EXPECT_EQ(s.volume, 70);
        EXPECT_EQ(s.digits, 1);
        EXPECT_EQ(kel::win::ProfileReadCount() - readsBefore, 1u);
        ProgramSettings program;
        ASSERT_TRUE(kel::ini::ReadProgramSettings(ini, program));
        EXPECT_EQ(program.voices.size(), 2u);
    }
}

TEST_F(VoicesIniTest, OverlongTextsAreCutAndTerminated) {
    std::string longDir(300, 'd');
    dir.Write("voices.ini",
              "[general]\nespeakdir=" + longDir + "\n[voice0]\ntoken-id=Dalo\nen-name=" + std::string(200, 'n') + "\n");
    VoiceSettings s;
    ASSERT_TRUE(kel::ini::ReadVoiceSettings(ini, L"Dalo", s));
    EXPECT_EQ(s.espeakDir, std::wstring(259, L'd'));
    EXPECT_EQ(std::wstring(s.enName), std::wstring(127, L'n'));
}

TEST_F(VoicesIniTest, ProgramRoundTripKeepsEverythingItDoesNotOwn) {
    dir.Write("voices.ini", kVoicesIni);
    ProgramSettings p;
    ASSERT_TRUE(kel::ini::ReadProgramSettings(ini, p));
    EXPECT_EQ(p.languageId, 1065);
    EXPECT_FALSE(p.showRestartWarning);
    EXPECT_EQ(p.digits, 1);
    EXPECT_EQ(p.puncs, 3);
    EXPECT_EQ(p.templates, 7);
    EXPECT_EQ(p.diacritics, 2);
    EXPECT_EQ(p.punctuationsRead[0], 4294967295u);
    EXPECT_TRUE(p.loadAmiyane);
    EXPECT_TRUE(p.loadArabic);
    EXPECT_EQ(p.foreignLanguage, 4);
    EXPECT_EQ(p.systemMode, 3);
    EXPECT_EQ(p.espeakDir, L"/usr/share/espeak");
    EXPECT_EQ(p.espeakDirIsValid, 1);
    ASSERT_EQ(p.voices.size(), 2u);
    EXPECT_EQ(std::wstring(p.voices[0].enName), L"Dalo");
    EXPECT_EQ(p.voices[0].pitch, 40);
    EXPECT_EQ(p.voices[1].section, 2);
    EXPECT_EQ(p.voices[1].foreignVoice, 5);
    EXPECT_EQ(p.voices[1].foreignRate, 60);

    // Change every value the program owns and save.
    p.showRestartWarning = true;
    p.digits = 2;
    p.puncs = 1;
    p.diacritics = 1;
    p.punctuationsRead[0] = 1;
    p.punctuationsRead[1] = 2;
    p.punctuationsRead[2] = 3;
    p.loadAmiyane = false;
    p.loadArabic = false;
    p.foreignLanguage = 9;
    p.systemMode = 4;
    p.espeakDir = L"/home/\x06A9\x0627\x0631\x0628\x0631/espeak";
    p.espeakDirIsValid = 0;
    p.voices[1].pitch = 90;
    p.voices[1].volume = 10;
    p.voices[1].rate = 20;
    p.voices[1].foreignVoice = 7;
    p.voices[1].foreignRate = 100;
    kel::ini::WriteProgramSettings(ini, p);

    ProgramSettings q;
    ASSERT_TRUE(kel::ini::ReadProgramSettings(ini, q));
    EXPECT_TRUE(q.showRestartWarning);
    EXPECT_EQ(q.digits, 2);
    EXPECT_EQ(q.puncs, 1);
    EXPECT_EQ(q.templates, 7); // written back as read
    EXPECT_EQ(q.diacritics, 1);
    EXPECT_EQ(q.punctuationsRead[2], 3u);
    EXPECT_FALSE(q.loadAmiyane);
    EXPECT_EQ(q.foreignLanguage, 9);
    EXPECT_EQ(q.systemMode, 4);
    EXPECT_EQ(q.espeakDir, p.espeakDir);
    EXPECT_EQ(q.espeakDirIsValid, 0);
    ASSERT_EQ(q.voices.size(), 2u);
    EXPECT_EQ(q.voices[1].section, 2); // Feru's values went back to Feru's section
    EXPECT_EQ(q.voices[1].pitch, 90);
    EXPECT_EQ(q.voices[1].foreignRate, 100);
    EXPECT_EQ(q.voices[0].pitch, 40);
    EXPECT_EQ(q.voices[0].volume, 50); // now written out with its value

    // Identity keys, the engine's own keys, comments and unknown keys stay.
    std::string file = dir.Read("voices.ini");
    for (const char* kept : {"; installed voices\r\n", "futurekey=kept\r\n", "templateactive=1\r\n",
                             "doreversing=0\r\n", "he2noqte=true\r\n", "token-id=Feru\r\n", "en-name=Dalo\r\n",
                             "voice_freq=16000\r\n", "; Feru sits in voice2: there is no voice1\r\n", "[voice12]\r\n"})
        EXPECT_NE(file.find(kept), std::string::npos) << kept;
    EXPECT_EQ(file.find("[voice1]"), std::string::npos);
    VoiceSettings engine;
    ASSERT_TRUE(kel::ini::ReadVoiceSettings(ini, L"Feru", engine));
    EXPECT_EQ(engine.pitch, 90);

    EXPECT_EQ(kel::ini::WriteSwitchedLanguageId(ini, q.languageId), 1033);
    EXPECT_EQ(kel::ini::ReadLanguageId(ini), 1033);
    EXPECT_EQ(kel::ini::WriteSwitchedLanguageId(ini, 1033), 1065);
    EXPECT_NE(dir.Read("voices.ini").find("lang_id=429\r\n"), std::string::npos);
}

TEST_F(VoicesIniTest, ByteOrderMarksAreAcceptedOnRead) {
    std::wstring text = kel::text::Utf8ToWide(
        "[General]\r\ndigits=2\r\nespeakdir=/\xD9\x81\r\n[voice0]\r\ntoken-id=Dalo\r\n");
    for (const std::string& bytes :
         {"\xEF\xBB\xBF" + kel::text::WideToUtf8(text), "\xFF\xFE" + kel::text::WideToUtf16LeBytes(text)}) {
        dir.Write("voices.ini", bytes);
        VoiceSettings s;
        EXPECT_TRUE(kel::ini::ReadVoiceSettings(ini, L"Dalo", s));
        EXPECT_EQ(s.digits, 2);
        EXPECT_EQ(s.espeakDir, L"/\x0641");
    }
}

TEST_F(VoicesIniTest, WithoutTheFileEverythingIsDefault) {
    ProgramSettings p;
    p.digits = 9;
    EXPECT_FALSE(kel::ini::ReadProgramSettings(ini, p));
    EXPECT_EQ(p.digits, 0);
    EXPECT_EQ(p.languageId, 1033);
    EXPECT_TRUE(p.showRestartWarning);
    EXPECT_TRUE(p.voices.empty());
}

TEST(VoicesIniPathTest, LiesInThePerUserFolder) {
    const char* old = std::getenv("KELMORO_USER_DIR");
    std::string saved = old ? old : "";
    setenv("KELMORO_USER_DIR", "/tmp/kelmoro-user", 1);
    EXPECT_EQ(kel::ini::VoicesIniPath(), L"/tmp/kelmoro-user/voices.ini");
    if (old)
        setenv("KELMORO_USER_DIR", saved.c_str(), 1);
    else
        unsetenv("KELMORO_USER_DIR");
}

} // namespace
