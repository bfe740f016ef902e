#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "apps/speak/default_voices_ini.h"
#include "apps/speak/espeak_voice_setup.h"
#include "apps/speak/expert_list_setup.h"
#include "apps/speak/wave_writer.h"
#include "engines/settings/voice_settings.h"
#include "engines/settings/voices_ini.h"
#include "testing/scratch_dir.h"

namespace {

struct ProgramRun {
    int status = -1;
    std::string out;
};

// Runs a command line with the registry, per-user and log folders inside dir.
ProgramRun RunIn(const kel::testing::ScratchDir& dir, const std::string& command) {
    std::string root = dir.Path().string();
    std::string line = "KELMORO_REGISTRY_DIR='" + root + "/registry' KELMORO_USER_DIR='" + root +
                       "/user' XDG_STATE_HOME='" + root + "/state' " + command + " 2>&1";
    ProgramRun run;
    FILE* pipe = popen(line.c_str(), "r");
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace

TEST(DefaultVoicesIni, EachVoiceFindsItsSection) {
    kel::testing::ScratchDir dir("speak-ini");
    std::vector<speak::InstalledVoice> voices = {{L"Kelmoro3-Dalo", L"Dalo"}, {L"Kelmoro3-Feru", L"Feru"}};
    std::wstring path = dir.File("user/voices.ini");
    std::string error;
    ASSERT_TRUE(speak::EnsureVoicesIni(path, voices, error)) << error;
    CIni ini;
    ini.SetFilePath(path.c_str());
    for (const auto& v : voices) {
        VoiceSettings s;
        ASSERT_TRUE(kel::ini::ReadVoiceSettings(ini, L"HKEY_LOCAL_MACHINE\\x\\" + v.tokenName, s));
        EXPECT_EQ(std::wstring(s.enName), v.enName);
        EXPECT_EQ(s.pitch, 50);
        EXPECT_EQ(s.systemMode, 2);
        EXPECT_EQ(s.templateActive, 2); // numbers and dates read as such
        EXPECT_TRUE(s.doReversing);
    }

    dir.Write("user/voices.ini", "[general]\ndigits=1\n");
    ASSERT_TRUE(speak::EnsureVoicesIni(path, voices, error));
    EXPECT_EQ(dir.Read("user/voices.ini"), "[general]\ndigits=1\n") << "the user's own file is kept";
}

TEST(EspeakVoiceSetup, AddsTheVoiceAndTheDataFolderAndKeepsWhatTheUserSet) {
    const std::wstring data = speak::FindEspeakDataFolder();
    if (data.empty()) GTEST_SKIP() << "eSpeak's data is not installed";
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(kel::text::WideToUtf8(data)) /
                                                 "espeak-ng-data" / "phontab"));

    kel::testing::ScratchDir dir("speak-espeak-ini");
    const std::wstring path = dir.File("user/voices.ini");
    std::string error;
    // A file from before, with a gap in its voice sections.
    dir.Write("user/voices.ini", "[general]\r\ndigits=1\r\nespeakdir=\r\n\r\n[voice0]\r\ntoken-id=Kelmoro3-Dalo\r\n"
                                 "en-name=Dalo\r\n\r\n[voice2]\r\ntoken-id=Kelmoro3-Feru\r\nen-name=Feru\r\n");
    ASSERT_TRUE(speak::EnsureEspeakVoice(path, L"Kelmoro3-ESpeak", L"ESpeak", data, error)) << error;
    CIni ini;
    ini.SetFilePath(path.c_str());
    VoiceSettings s;
    ASSERT_TRUE(kel::ini::ReadVoiceSettings(ini, L"HKEY_LOCAL_MACHINE\\x\\Kelmoro3-ESpeak", s));
    EXPECT_EQ(std::wstring(s.enName), L"ESpeak");
    EXPECT_EQ(std::wstring(s.espeakDir), data);
    EXPECT_EQ(s.espeakDirIsValid, 1);
    EXPECT_EQ(s.digits, 1);
    EXPECT_TRUE(ini.HasSection(L"voice1")) << "the first free section";
    ASSERT_TRUE(kel::ini::ReadVoiceSettings(ini, L"Kelmoro3-Feru", s));
    EXPECT_EQ(std::wstring(s.enName), L"Feru");

    // Once there, nothing changes; a folder the user chose stays.
    dir.Write("user/voices.ini", "[general]\r\nespeakdir=/opt/espeak\r\nespeakdirisvalid=0\r\n[voice0]\r\n"
                                 "token-id=kelmoro3-espeak\r\nen-name=ESpeak\r\npitch_value=70\r\n");
    const std::string before = dir.Read("user/voices.ini");
    ASSERT_TRUE(speak::EnsureEspeakVoice(path, L"Kelmoro3-ESpeak", L"ESpeak", data, error)) << error;
    EXPECT_EQ(dir.Read("user/voices.ini"), before);

    std::string full;
    for (int n = 0; n < kel::ini::kVoiceSections; ++n) full += "[voice" + std::to_string(n) + "]\r\ntoken-id=x\r\n";
    dir.Write("user/voices.ini", full);
    EXPECT_FALSE(speak::EnsureEspeakVoice(path, L"Kelmoro3-ESpeak", L"ESpeak", data, error));
    EXPECT_NE(error.find("no free voice section"), std::string::npos);
}

TEST(ExpertListSetup, AnEmptyListWhenThereIsNoneAndTheUsersListStays) {
    kel::testing::ScratchDir dir("speak-expert-list");
    std::string error;
    std::wstring path = dir.File("ExpertDictionaryList.xml");
    ASSERT_TRUE(speak::EnsureExpertDictionaryList(path, error)) << error;
    EXPECT_EQ(dir.Read("ExpertDictionaryList.xml"), "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n<root>\r\n</root>");
    dir.Write("ExpertDictionaryList.xml", "mine");
    EXPECT_TRUE(speak::EnsureExpertDictionaryList(path, error));
    EXPECT_EQ(dir.Read("ExpertDictionaryList.xml"), "mine");
    EXPECT_FALSE(speak::EnsureExpertDictionaryList(dir.File("no/such/folder/list.xml"), error));
    EXPECT_FALSE(error.empty());
}

TEST(WaveWriter, HeaderDescribesTheSamples) {
    kel::testing::ScratchDir dir("speak-wave");
    std::string error;
    std::string path = (dir.Path() / "a.wav").string();
    ASSERT_TRUE(speak::WriteWave(path, {WAVE_FORMAT_PCM, 1, 22050, 44100, 2, 16, 0}, {1, 2, 3, 4}, error));
    std::string bytes = dir.Read("a.wav");
    ASSERT_EQ(bytes.size(), 48u);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(static_cast<uint8_t>(bytes[24]) | static_cast<uint8_t>(bytes[25]) << 8, 22050);
    EXPECT_EQ(bytes[34], 16);
    EXPECT_EQ(bytes.substr(36, 4), "data");
    EXPECT_EQ(bytes[40], 4);
    EXPECT_FALSE(speak::WriteWave((dir.Path() / "no/such/folder/a.wav").string(), {}, {}, error));
    EXPECT_FALSE(error.empty());
}

TEST(SpeakProgram, SetupRegistersTheVoicesAndSpeaksThroughThem) {
    kel::testing::ScratchDir dir("speak-program");
    ProgramRun none = RunIn(dir, std::string(SPEAK_PROGRAM) + " --list-voices");
    EXPECT_NE(none.status, 0);
    EXPECT_NE(none.out.find("no voices are registered"), std::string::npos);

    ProgramRun setup = RunIn(dir, SPEAK_SETUP_PROGRAM);
    ASSERT_EQ(setup.status, 0) << setup.out;
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "user" / "voices.ini"));
    EXPECT_EQ(dir.Read("user/ExpertDictionaryList.xml"), "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n<root>\r\n</root>");
    ProgramRun list = RunIn(dir, std::string(SPEAK_PROGRAM) + " --list-voices");
    ASSERT_EQ(list.status, 0) << list.out;
    EXPECT_EQ(list.out, "Eloquence\tEloquence\tEloquence English\nDalo\tKelmoro3-Dalo\tKelmoro3 Dalo\n"
                        "VIzove3\tKelmoro3-ESpeak\tKelmoro3 ESpeak\nFeru\tKelmoro3-Feru\tKelmoro3 Feru\n");

    std::string wav = (dir.Path() / "out.wav").string();
    ProgramRun spoken = RunIn(dir, std::string(SPEAK_PROGRAM) + " --voice Dalo 'سلام دنیا' -o '" + wav + "'");
    ASSERT_EQ(spoken.status, 0) << spoken.out;
    std::string bytes = dir.Read("out.wav");
    ASSERT_GE(bytes.size(), 44u);
    EXPECT_EQ(static_cast<uint8_t>(bytes[24]) | static_cast<uint8_t>(bytes[25]) << 8, 22050);

    ProgramRun unknown = RunIn(dir, std::string(SPEAK_PROGRAM) + " --voice Nobody x -o '" + wav + "'");
    EXPECT_NE(unknown.status, 0);
    EXPECT_NE(unknown.out.find("no voice named \"Nobody\""), std::string::npos) << unknown.out;
    ProgramRun badXml = RunIn(dir, std::string(SPEAK_PROGRAM) + " --xml '<rate speed=\"x\">a</rate>' -o '" + wav + "'");
    EXPECT_EQ(badXml.status, 2) << badXml.out;
}

TEST(SpeakProgram, TheESpeakVoiceSpeaksPersianWithEnglish) {
    kel::testing::ScratchDir dir("speak-espeak");
    ProgramRun setup = RunIn(dir, SPEAK_SETUP_PROGRAM);
    ASSERT_EQ(setup.status, 0) << setup.out;
    if (speak::FindEspeakDataFolder().empty()) GTEST_SKIP() << "eSpeak's data is not installed";

    const std::string wav = (dir.Path() / "out.wav").string();
    const std::string events = (dir.Path() / "events.txt").string();
    ProgramRun spoken = RunIn(dir, std::string(SPEAK_PROGRAM) +
                                       " --voice ESpeak '\u06A9\u062A\u0627\u0628 \u062E\u0648\u0628 \u0645\u0646 "
                                       "\u0631\u0627 Windows \u0628\u0627\u0632 \u06A9\u0631\u062F.' -o '" +
                                       wav + "' --events '" + events + "'");
    ASSERT_EQ(spoken.status, 0) << spoken.out;
    const std::string bytes = dir.Read("out.wav");
    ASSERT_GT(bytes.size(), 44u + 22050u) << "more than half a second of audio";
    EXPECT_EQ(static_cast<uint8_t>(bytes[24]) | static_cast<uint8_t>(bytes[25]) << 8, 22050);
    EXPECT_EQ(bytes[22], 1) << "mono";
    int peak = 0;
    for (size_t i = 44; i + 1 < bytes.size(); i += 2)
        peak = std::max(peak, std::abs(static_cast<int>(static_cast<int16_t>(
                                  static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8))));
    EXPECT_GT(peak, 2000);
    EXPECT_EQ(dir.Read("events.txt"), "") << "the eSpeak voice sends no events";
}
