#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <sstream>
#include <vector>

#include "apps/speak/espeak_voice_setup.h"
#include "apps/speak/event_line.h"
#include "apps/speak/expert_list_setup.h"
#include "apps/speak/tests/speak_run.h"
#include "apps/speak/text_input.h"
#include "engines/sembrel/eloquence/tests/eci_call_log.h"
#include "engines/settings/default_voices_ini.h"
#include "engines/settings/voice_settings.h"
#include "engines/settings/voices_ini.h"
#include "platform/text/utf.h"
#include "testing/scratch_dir.h"

using speak_test::ProgramRun;
using speak_test::RunIn;

TEST(DefaultVoicesIni, EachVoiceFindsItsSection) {
    kel::testing::ScratchDir dir("speak-ini");
    std::vector<kel::ini::InstalledVoice> voices = {kel::ini::InstalledVoiceOf(L"Kelmoro3-Dalo", L"Dalo", L"Male"),
                                                    kel::ini::InstalledVoiceOf(L"Kelmoro3-Feru", L"Feru", L"Female")};
    std::wstring path = dir.File("user/voices.ini");
    std::string error;
    ASSERT_TRUE(kel::ini::EnsureVoicesIni(path, voices, error)) << error;
    CIni ini;
    ini.SetFilePath(path.c_str());
    for (const auto& v : voices) {
        VoiceSettings s;
        ASSERT_TRUE(kel::ini::ReadVoiceSettings(ini, L"HKEY_LOCAL_MACHINE\\x\\" + v.tokenName, s));
        EXPECT_EQ(std::wstring(s.enName), v.enName);
        EXPECT_EQ(s.pitch, 50);
        EXPECT_EQ(s.systemMode, 3);      // normal reading with the predicted intonation
        EXPECT_EQ(s.templateActive, 2); // numbers and dates read as such
        EXPECT_EQ(s.foreignVoice, v.female ? 1 : 0) << "English in a voice of the voice's sex";
        EXPECT_TRUE(s.doReversing);
    }

    dir.Write("user/voices.ini", "[general]\ndigits=1\n");
    ASSERT_TRUE(kel::ini::EnsureVoicesIni(path, voices, error));
    EXPECT_EQ(dir.Read("user/voices.ini"), "[general]\ndigits=1\n") << "the user's own file is kept";
}

// A user without voices.ini, or with one that lacks a key or holds a value
// that is no number, hears what the installation's file gives.
TEST(DefaultVoicesIni, MissingAndUnreadableValuesReadAsTheInstalledFile) {
    kel::testing::ScratchDir dir("speak-ini-defaults");
    const std::wstring path = dir.File("voices.ini");
    CIni ini;
    ini.SetFilePath(path.c_str());
    dir.Write("voices.ini", kel::ini::DefaultVoicesIni({{L"Kelmoro3-Dalo", L"Dalo"}}));
    VoiceSettings installed;
    ASSERT_TRUE(kel::ini::ReadVoiceSettings(ini, L"Kelmoro3-Dalo", installed));
    const std::string garbage =
        "[general]\r\ndigits=x\r\nsystemmode=normal\r\ntemplateactive=on\r\nloadarabic=maybe\r\n"
        "[voice0]\r\ntoken-id=Kelmoro3-Dalo\r\nen-name=Dalo\r\nrate_value=abc\r\npitch_value=\r\n"
        "volume_value=loud\r\neloquence_default_rate=fast\r\n";
    struct Row {
        const char* what;
        std::string file;
        size_t unreadable;
    } rows[] = {
        {"no file", "", 0},
        {"only the voice's identity", "[voice0]\r\ntoken-id=Kelmoro3-Dalo\r\nen-name=Dalo\r\n", 0},
        {"values that are no numbers", garbage, 7},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        std::filesystem::remove(dir.Path() / "voices.ini");
        if (!r.file.empty()) dir.Write("voices.ini", r.file);
        CIni read;
        read.SetFilePath(path.c_str());
        VoiceSettings s;
        kel::ini::ReadVoiceSettings(read, L"Kelmoro3-Dalo", s);
        std::wcsncpy(s.enName, installed.enName, kel::ini::kNameChars); // the identity is the file's own
        EXPECT_TRUE(static_cast<const GeneralSettings&>(s) == static_cast<const GeneralSettings&>(installed));
        EXPECT_EQ(s.systemMode, installed.systemMode);
        EXPECT_EQ(s.templateActive, installed.templateActive);
        EXPECT_EQ(s.rate, installed.rate);
        EXPECT_EQ(s.volume, installed.volume);
        EXPECT_EQ(s.eloquenceDefaultRate, installed.eloquenceDefaultRate);
        EXPECT_EQ(read.Unreadable().size(), r.unreadable);
    }
}

// The set-up makes the per-user folder private, but never through a link.
TEST(DefaultVoicesIni, APerUserFolderThatIsALinkIsRefusedAndItsTargetLeftAlone) {
    namespace fs = std::filesystem;
    kel::testing::ScratchDir dir("speak-ini-link");
    const std::vector<kel::ini::InstalledVoice> voices = {{L"Kelmoro3-Dalo", L"Dalo"}};
    fs::create_directories(dir.Path() / "target");
    fs::permissions(dir.Path() / "target", fs::perms(0755));
    dir.Write("file", "x");
    fs::create_symlink(dir.Path() / "target", dir.Path() / "linked");
    fs::create_symlink(dir.Path() / "file", dir.Path() / "to-file");
    fs::create_symlink(dir.Path() / "nowhere", dir.Path() / "dangling");
    struct Row {
        const char* folder;
        bool ok;
        const char* message;
    } rows[] = {
        {"linked", false, "is a symbolic link or not a folder"},
        {"to-file", false, "cannot create"},
        {"dangling", false, "cannot create"},
        {"file", false, "cannot create"},
        {"fresh", true, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.folder);
        std::string error;
        const bool ok = kel::ini::EnsureVoicesIni(dir.File(std::string(r.folder) + "/voices.ini"), voices, error);
        EXPECT_EQ(ok, r.ok) << error;
        EXPECT_NE(error.find(r.message), std::string::npos) << error;
    }
    EXPECT_EQ(fs::status(dir.Path() / "target").permissions() & fs::perms::all, fs::perms(0755))
        << "the link's target keeps its mode";
    EXPECT_FALSE(fs::exists(dir.Path() / "target" / "voices.ini"));
    EXPECT_EQ(fs::status(dir.Path() / "fresh").permissions() & fs::perms::all, fs::perms(0700));
}

TEST(EspeakVoiceSetup, AddsTheVoiceAndTheDataFolderAndKeepsWhatTheUserSet) {
    const std::wstring data = speak::FindEspeakDataFolder();
    if (data.empty()) GTEST_SKIP() << "eSpeak's data is not installed";
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(kel::text::WideToUtf8(data)) / "espeak-ng-data" /
                                                 "phontab"));

    kel::testing::ScratchDir dir("speak-espeak-ini");
    const std::wstring path = dir.File("user/voices.ini");
    std::string error;
    // A file from before, with a gap in its voice sections.
    dir.Write("user/voices.ini", "[general]\r\ndigits=1\r\nespeakdir=\r\n\r\n[voice0]\r\ntoken-id=Kelmoro3-Dalo\r\n"
                                 "en-name=Dalo\r\n\r\n[voice2]\r\ntoken-id=Kelmoro3-Feru\r\nen-name=Feru\r\n");
    ASSERT_TRUE(kel::ini::EnsureEspeakVoice(path, L"Kelmoro3-ESpeak", L"ESpeak", data, error)) << error;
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
    ASSERT_TRUE(kel::ini::EnsureEspeakVoice(path, L"Kelmoro3-ESpeak", L"ESpeak", data, error)) << error;
    EXPECT_EQ(dir.Read("user/voices.ini"), before);

    std::string full;
    for (int n = 0; n < kel::ini::kVoiceSections; ++n) full += "[voice" + std::to_string(n) + "]\r\ntoken-id=x\r\n";
    dir.Write("user/voices.ini", full);
    EXPECT_FALSE(kel::ini::EnsureEspeakVoice(path, L"Kelmoro3-ESpeak", L"ESpeak", data, error));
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

// A bookmark name stays one field of one line, and no control character in
// it reaches a terminal that shows the events.
TEST(EventLine, ABookmarkNameKeepsToItsFieldAndHoldsNoControlCharacter) {
    struct Row {
        const char* what;
        std::wstring name;
        std::string written;
    } rows[] = {
        {"plain", L"mark 42", "mark 42"},
        {"Persian and a character beyond 16 bits", L"\u0646\u0634\u0627\u0646 \U0001F600", "نشان \U0001F600"},
        {"the escapes kept as they were", L"a\tb\nc\rd\\e", "a\\tb\\nc\\rd\\\\e"},
        {"a backslash before a u stays unambiguous", L"\\u001b", "\\\\u001b"},
        {"a colour sequence", L"\x1b[31mred", "\\u001b[31mred"},
        {"C0 at both ends", std::wstring(L"\x01") + L"x" + L"\x1f", "\\u0001x\\u001f"},
        {"a NUL inside", std::wstring(L"a\0b", 3), "a\\u0000b"},
        {"DEL and C1", L"\x7f\x80\x85\x9b\x9f", "\\u007f\\u0080\\u0085\\u009b\\u009f"},
        {"the first characters past C1 are text", L"\xa0\xe9", "\u00a0\u00e9"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(speak::EscapedName(r.name), r.written);
        kel::sapi::SiteEvent bookmark {SPEI_TTS_BOOKMARK, 1234, 0, 0, r.name};
        const std::string line = speak::EventLine(bookmark);
        EXPECT_EQ(line, "bookmark\t1234\t" + r.written);
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 2) << "three fields";
        EXPECT_EQ(
            std::count_if(line.begin(), line.end(),
                          [](char c) { return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f; }),
            0);
    }
    EXPECT_EQ(speak::EventLine({SPEI_WORD_BOUNDARY, 88, 5, 12, L""}), "word\t88\t12\t5");
}

// The words of the command line are bounded as a file or standard input is:
// the joined text, spaces counted, against --max-input.
TEST(TextInput, ArgumentsAreBoundedAsTheTextTheyMake) {
    struct Row {
        const char* what;
        std::vector<std::string> words;
        uint64_t bound;
        bool taken;
        std::string text;
    } rows[] = {
        {"no words", {}, 0, true, ""},
        {"one empty word", {""}, 0, true, ""},
        {"words joined by one space", {"ab", "c", "de"}, 100, true, "ab c de"},
        {"exactly the bound, spaces counted", {"ab", "c", "de"}, 7, true, "ab c de"},
        {"one byte over, by a space", {"ab", "c", "de"}, 6, false, ""},
        {"bytes, not characters", {"\u0633\u0644\u0627\u0645"}, 7, false, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        std::string text = "left over", error;
        EXPECT_EQ(speak::JoinTextArguments(r.words, text, error, r.bound), r.taken);
        if (r.taken) {
            EXPECT_EQ(text, r.text);
        } else {
            EXPECT_NE(error.find("the text of the command line is longer than " + std::to_string(r.bound) +
                                 " bytes (--max-input)"),
                      std::string::npos)
                << error;
        }
    }
}

TEST(SpeakProgram, SetupRegistersTheVoicesAndSpeaksThroughThem) {
    kel::testing::ScratchDir dir("speak-program");
    ProgramRun none = RunIn(dir, std::string(SPEAK_PROGRAM) + " --list-voices");
    EXPECT_NE(none.status, 0);
    EXPECT_NE(none.out.find("no voices are registered"), std::string::npos);
    ProgramRun noneNamed = RunIn(dir, std::string(SPEAK_PROGRAM) + " --voice Nobody x -o /dev/null");
    EXPECT_EQ(noneNamed.status, 1) << "a set-up not done is no mistake of the command line";
    EXPECT_NE(noneNamed.out.find("no voices are registered (--voice Nobody); ./speak registers them"),
              std::string::npos)
        << noneNamed.out;

    ProgramRun setup = RunIn(dir, SPEAK_SETUP_PROGRAM);
    ASSERT_EQ(setup.status, 0) << setup.out;
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "user" / "voices.ini"));
    EXPECT_EQ(dir.Read("user/ExpertDictionaryList.xml"),
              "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n<root>\r\n</root>");
    EXPECT_EQ(dir.Read("user/UserDictionary.dict"), "\xFF\xFE"); // empty, so the engine watches it
    // What each voice speaks through: here the formant fallback, which every machine has.
    ProgramRun list = RunIn(dir, "KELMORO_NO_NONFREE=1 " + std::string(SPEAK_PROGRAM) + " --list-voices");
    ASSERT_EQ(list.status, 0) << list.out;
    // The first column is the name --voice takes; the token's attributes follow, and what the voice speaks through.
    EXPECT_EQ(speak_test::WithoutLog(list.out), "Eloquence\tName=Eloquence;Gender=Male;Age=Adult;Language=409;Vendor="
                                                "Tesgrin\tEloquence\tEloquence English\tEloquence stand-in\n"
                                                "Dalo\tName=Dalo;Gender=Male;Age=Adult;Language=429;Vendor="
                                                "Tesgrin\tKelmoro3-Dalo\tKelmoro3 Dalo\tformant fallback\n"
                                                "ESpeak\tName=VIzove3;Gender=Male;Age=Adult;Language=429;Vendor="
                                                "Tesgrin\tKelmoro3-ESpeak\tKelmoro3 ESpeak\tespeak-ng\n"
                                                "Feru\tName=Feru;Gender=Female;Age=Adult;Language=429;Vendor="
                                                "Tesgrin\tKelmoro3-Feru\tKelmoro3 Feru\tformant fallback\n");
    const std::string listed = speak_test::WithoutLog(list.out);
    for (size_t at = 0; at < listed.size(); at = listed.find('\n', at) + 1) {
        const std::string name = listed.substr(at, listed.find('\t', at) - at);
        ProgramRun named = RunIn(dir, std::string(SPEAK_PROGRAM) + " --voice " + name +
                                          " 'x \u0633\u0644\u0627\u0645' -o /dev/null");
        EXPECT_EQ(named.status, 0) << name << ": " << named.out;
    }

    std::string wav = (dir.Path() / "out.wav").string();
    ProgramRun spoken = RunIn(dir, std::string(SPEAK_PROGRAM) + " --voice Dalo 'سلام دنیا' -o '" + wav + "'");
    ASSERT_EQ(spoken.status, 0) << spoken.out;
    std::string bytes = dir.Read("out.wav");
    ASSERT_GE(bytes.size(), 44u);
    EXPECT_EQ(static_cast<uint8_t>(bytes[24]) | static_cast<uint8_t>(bytes[25]) << 8, 22050);

    // A name no voice has is a mistake of the command line, answered with the names there are.
    ProgramRun unknown = RunIn(dir, std::string(SPEAK_PROGRAM) + " --voice Nobody x -o '" + wav + "'");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(speak_test::WithoutLog(unknown.out),
              "speak: no voice named \"Nobody\" is registered; the voices are Eloquence, Dalo, ESpeak and Feru "
              "(speak --list-voices says more of each)\n");
    ProgramRun badXml = RunIn(dir, std::string(SPEAK_PROGRAM) + " --xml '<rate speed=\"x\">a</rate>' -o '" + wav + "'");
    EXPECT_EQ(badXml.status, 2) << badXml.out;
}

// ./speak runs the set-up before every text: when every file it reads and
// writes is as it left them, it writes nothing; a file removed or changed,
// another registry folder, or an engine built anew make it set up again.
TEST(SpeakProgram, ASetupWithNothingToDoWritesNothing) {
    namespace fs = std::filesystem;
    kel::testing::ScratchDir dir("speak-setup-again");
    ProgramRun first = speak_test::LinkedBuild(dir, SPEAK_PROGRAM, KELMORO_RUNTIME_DIR);
    ASSERT_EQ(first.status, 0) << first.out;
    const fs::path hklm = dir.Path() / "registry" / "HKLM.reg", ini = dir.Path() / "user" / "voices.ini";
    auto Setup = [&](const std::string& prefix = "") {
        ProgramRun run = RunIn(dir, prefix + (dir.Path() / "bin" / "speak-setup").string());
        EXPECT_EQ(run.status, 0) << run.out;
    };
    auto Changed = [](const fs::path& file) {
        return fs::exists(file) ? fs::last_write_time(file).time_since_epoch().count() : 0;
    };

    const auto store = Changed(hklm), settings = Changed(ini);
    Setup();
    EXPECT_EQ(Changed(hklm), store) << "nothing to do";
    EXPECT_EQ(Changed(ini), settings);

    fs::remove(ini);
    Setup();
    EXPECT_TRUE(fs::exists(ini)) << "a removed voices.ini is written again";

    fs::remove(hklm);
    Setup();
    EXPECT_TRUE(fs::exists(hklm)) << "a removed store is filled again";
    EXPECT_NE(RunIn(dir, std::string(SPEAK_PROGRAM) + " --list-voices").out.find("Kelmoro3-Dalo"), std::string::npos);

    Setup("KELMORO_REGISTRY_DIR='" + (dir.Path() / "other").string() + "' ");
    EXPECT_TRUE(fs::exists(dir.Path() / "other" / "HKLM.reg")) << "another registry folder is set up";

    // The engine built anew: a file of its own in place of the link to the build's.
    const auto before = Changed(hklm);
    const fs::path engine = dir.Path() / "lib" / "libsembrel.so";
    fs::copy_file(engine, dir.Path() / "libsembrel.so");
    fs::remove(engine);
    fs::rename(dir.Path() / "libsembrel.so", engine);
    Setup();
    EXPECT_NE(Changed(hklm), before) << "the new engine is registered";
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

namespace {

struct WordEvent {
    long long audioOffset;
    int source, length;
};

// The word events of an events file: "word", audio offset, source offset, length.
std::vector<WordEvent> WordEvents(const std::string& text) {
    std::vector<WordEvent> events;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string kind;
        WordEvent e {};
        if (fields >> kind >> e.audioOffset >> e.source >> e.length && kind == "word") events.push_back(e);
    }
    return events;
}

const WordEvent* At(const std::vector<WordEvent>& events, int source) {
    for (const WordEvent& e : events)
        if (e.source == source) return &e;
    return nullptr;
}

} // namespace

TEST(SpeakProgram, DaloSpeaksAnEnglishWordThroughEloquenceBetweenItsPersianWords) {
    kel::testing::ScratchDir dir("speak-english");
    ASSERT_EQ(RunIn(dir, SPEAK_SETUP_PROGRAM).status, 0);
    // The table's durations, so that the Persian words last as long in both
    // sentences whatever stands beside them.
    std::string ini = dir.Read("user/voices.ini");
    ini.replace(ini.find("systemmode=3"), 12, "systemmode=2");
    dir.Write("user/voices.ini", ini);
    // The same Persian words without the English one, and the stand-in's own
    // audio of it (11,025 Hz at Eloquence speed 57, doubled by the resampler).
    auto speak = [&](const std::string& text, const char* name) {
        const std::string wav = (dir.Path() / (std::string(name) + ".wav")).string();
        const std::string events = (dir.Path() / (std::string(name) + ".tsv")).string();
        ProgramRun run = RunIn(dir, std::string(SPEAK_PROGRAM) + " --voice Dalo '" + text + "' -o '" + wav +
                                        "' --events '" + events + "'");
        EXPECT_EQ(run.status, 0) << run.out;
        return std::make_pair(static_cast<double>(dir.Read(std::string(name) + ".wav").size() - 44),
                              WordEvents(dir.Read(std::string(name) + ".tsv")));
    };
    const auto [persianBytes, persianEvents] = speak("امروز باز شد.", "persian");
    const auto [mixedBytes, mixedEvents] = speak("امروز Windows باز شد.", "mixed");
    const double english = 4.0 * sembrel_test::StandInSamples("Windows ", 57);

    EXPECT_NEAR(mixedBytes, persianBytes + english, 0.05 * (persianBytes + english));
    // Events for the Persian words only; the one after the English word is past its audio.
    EXPECT_EQ(mixedEvents.size(), persianEvents.size());
    EXPECT_FALSE(At(mixedEvents, 6)) << "no event for Windows";
    const WordEvent* first = At(mixedEvents, 0);
    const WordEvent* after = At(mixedEvents, 14);
    const WordEvent* afterAlone = At(persianEvents, 6);
    ASSERT_TRUE(first && after && afterAlone && At(mixedEvents, 18));
    EXPECT_EQ(first->length, 5);
    EXPECT_EQ(after->length, 3);
    EXPECT_NEAR(double(after->audioOffset), double(afterAlone->audioOffset) + english, 0.01 * english);
}

TEST(SpeakProgram, EveryWordEventLiesInsideItsWrittenWord) {
    kel::testing::ScratchDir dir("speak-event-places");
    ASSERT_EQ(RunIn(dir, SPEAK_SETUP_PROGRAM).status, 0);
    // A particle split off its host; a lam-alef ligature and Arabic
    // presentation forms, which normalisation turns into more or as many
    // letters, before later words.
    const std::vector<std::wstring> texts = {
        L"بخانه آمد",
        L"\uFEFBزم است و خوب",
        L"\uFECB\uFEDF\uFEF4\uFEEA \uFEFB\uFEDF\uFEEA آمد",
    };
    for (const std::wstring& text : texts) {
        const std::string utf8 = kel::text::WideToUtf8(text);
        const std::string wav = (dir.Path() / "out.wav").string();
        ProgramRun run = RunIn(dir, std::string(SPEAK_PROGRAM) + " --voice Dalo '" + utf8 + "' -o '" + wav +
                                        "' --events '" + (dir.Path() / "events.tsv").string() + "'");
        ASSERT_EQ(run.status, 0) << run.out;
        const std::vector<WordEvent> events = WordEvents(dir.Read("events.tsv"));
        // One event per written word, inside it, in order.
        size_t words = 0;
        std::vector<std::pair<int, int>> spans; // each written word's start and end
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == L' ') continue;
            const size_t start = i;
            while (i < text.size() && text[i] != L' ') ++i;
            spans.emplace_back(static_cast<int>(start), static_cast<int>(i));
            ++words;
        }
        int before = 0;
        for (const WordEvent& e : events) {
            SCOPED_TRACE(utf8 + " event at " + std::to_string(e.source) + "+" + std::to_string(e.length));
            EXPECT_GE(e.source, before) << "events overlap or go back";
            EXPECT_GT(e.length, 0);
            const bool inside = std::any_of(spans.begin(), spans.end(), [&](const std::pair<int, int>& w) {
                return e.source >= w.first && e.source + e.length <= w.second;
            });
            EXPECT_TRUE(inside);
            before = e.source + e.length;
        }
        EXPECT_GE(events.size(), words) << utf8;
    }
}

// A written word too long for the analysis to read whole is heard whole, in
// pieces: each piece has its word event inside the written word, the events
// follow each other to cover it, and the audio of each is speech, as long as
// its letters ask. The formant stand-in keeps the durations every machine's.
TEST(SpeakProgram, ALongWrittenWordIsHeardWholeInPiecesWithTheirEvents) {
    kel::testing::ScratchDir dir("speak-long-word");
    ASSERT_EQ(RunIn(dir, SPEAK_SETUP_PROGRAM).status, 0);
    constexpr double kBytesPerSecond = 22050 * 2;
    constexpr double kLeastPerLetter = 0.04; // s; ketab takes about 0.3 s for its four
    constexpr int kLetters = 400;
    std::string text;
    for (int i = 0; i < kLetters / 4; ++i) text += "\u06A9\u062A\u0627\u0628";
    dir.Write("word.txt", text + " \u0622\u0645\u062F");
    ProgramRun run = RunIn(dir, "KELMORO_NO_NONFREE=1 " + std::string(SPEAK_PROGRAM) + " --voice Dalo -f '" +
                                    (dir.Path() / "word.txt").string() + "' -o '" + (dir.Path() / "out.wav").string() +
                                    "' --events '" + (dir.Path() / "events.tsv").string() + "'");
    ASSERT_EQ(run.status, 0) << run.out;
    const std::vector<WordEvent> events = WordEvents(dir.Read("events.tsv"));
    ASSERT_GE(events.size(), static_cast<size_t>(kLetters / 48) + 2);
    const WordEvent& after = events.back();
    EXPECT_EQ(after.source, kLetters + 1) << "the next word keeps its event";
    const std::string bytes = dir.Read("out.wav");
    ASSERT_GT(bytes.size(), 44u + static_cast<size_t>(after.audioOffset));
    int covered = 0;
    for (size_t i = 0; i + 1 < events.size(); ++i) {
        const WordEvent& e = events[i];
        ASSERT_EQ(e.source, covered) << "event " << i << " follows the one before";
        ASSERT_GT(e.length, 0);
        covered += e.length;
        ASSERT_LE(covered, kLetters) << "event " << i << " lies inside the written word";
        const double seconds = static_cast<double>(events[i + 1].audioOffset - e.audioOffset) / kBytesPerSecond;
        EXPECT_GE(seconds, kLeastPerLetter * e.length) << "event " << i << ": its letters are heard";
        // Speech, not silence.
        int peak = 0;
        for (long long at = e.audioOffset; at + 1 < events[i + 1].audioOffset; at += 2) {
            const size_t b = 44 + static_cast<size_t>(at);
            peak = std::max(peak, std::abs(static_cast<int>(static_cast<int16_t>(
                                      static_cast<uint8_t>(bytes[b]) | static_cast<uint8_t>(bytes[b + 1]) << 8))));
        }
        EXPECT_GT(peak, 2000) << "event " << i;
    }
    EXPECT_EQ(covered, kLetters) << "the events cover the written word";
}
