// speak as a careless or hostile user runs it: outputs that cannot be
// written, inputs that are not files, logs that cannot be had. Every run
// ends with exit 0 and audio, or a non-zero exit and a message; none
// crashes, and nothing is left half-written or lands in the current folder.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "apps/speak/tests/speak_run.h"
#include "platform/sapi/registry_values.h"
#include "platform/sapi/voice_token.h"
#include "platform/text/utf.h"
#include "platform/win/registry.h"

namespace {

namespace fs = std::filesystem;
using speak_test::ProgramRun;
using speak_test::RunIn;

const std::string kSalam = "'\u0633\u0644\u0627\u0645'";

class SpeakFaults : public testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new kel::testing::ScratchDir("speak-faults");
        setup_ = RunIn(*dir_, SPEAK_SETUP_PROGRAM);
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override {
        ASSERT_EQ(setup_.status, 0) << setup_.out;
        fs::remove_all(Work());
        fs::create_directories(Work());
    }

    static fs::path Work() { return dir_->Path() / "work"; }
    static std::string At(const std::string& name) { return "'" + (Work() / name).string() + "'"; }
    // speak run from the work folder as its current folder, after prefix
    // (variables for speak, or shell commands ending in ';').
    static ProgramRun Speak(const std::string& args, const std::string& prefix = "") {
        return RunIn(*dir_, "cd '" + Work().string() + "' && " + prefix + SPEAK_PROGRAM + " " + args);
    }

    static kel::testing::ScratchDir* dir_;
    static ProgramRun setup_;
};

kel::testing::ScratchDir* SpeakFaults::dir_ = nullptr;
ProgramRun SpeakFaults::setup_;

struct Row {
    const char* what;
    std::string args;
    std::string prefix;                   // environment or shell set-up before speak
    bool succeeds;                        // exit 0 with audio in out.wav, or a non-zero exit
    std::string message = "";             // said on failure
    std::vector<std::string> absent = {}; // files of the work folder that must not be there
};

void Check(const Row& r, const ProgramRun& run) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(run.signal, 0) << "ended by a signal: " << run.out;
    if (r.succeeds) {
        ASSERT_EQ(run.status, 0) << run.out;
    } else {
        EXPECT_GT(run.status, 0) << run.out;
        EXPECT_NE(run.out.find(r.message), std::string::npos) << run.out;
        EXPECT_EQ(run.out.rfind("speak: ", 0), 0u) << "a message, not a crash: " << run.out;
    }
}

} // namespace

TEST_F(SpeakFaults, OutputsThatCannotBeWrittenFailWithAMessageAndLeaveNothing) {
    fs::create_directories(Work() / "folder");
    const Row rows[] = {
        {"-f naming a folder", "-f folder -o out.wav", "", false, "folder: it is a folder", {"out.wav"}},
        {"-f naming a missing file", "-f none.txt -o out.wav", "", false, "cannot read none.txt", {"out.wav"}},
        {"events to a full device",
         "--events /dev/full -o out.wav " + kSalam,
         "",
         false,
         "cannot write /dev/full: No space left on device",
         {}},
        {"the audio to a full device, no text", "-o /dev/full ''", "", false, "cannot write /dev/full", {}},
        {"the audio to a full device", "-o /dev/full " + kSalam, "", false, "cannot write /dev/full", {}},
        {"a full disk", "-o out.wav " + kSalam, "trap '' XFSZ; ulimit -f 8; ", false, "cannot write ", {"out.wav"}},
        {"the audio into a missing folder",
         "-o no/such/out.wav " + kSalam,
         "",
         false,
         "cannot write no/such/out.wav",
         {}},
        {"audio and events in one file",
         "-o out.wav --events out.wav " + kSalam,
         "",
         false,
         "-o and --events name the same file",
         {"out.wav"}},
        {"one file by two names",
         "-o out.wav --events folder/../out.wav " + kSalam,
         "",
         false,
         "-o and --events name the same file",
         {"out.wav"}},
    };
    for (const Row& r : rows) {
        fs::remove(Work() / "out.wav");
        Check(r, Speak(r.args, r.prefix));
        for (const std::string& name : r.absent) EXPECT_FALSE(fs::exists(Work() / name)) << r.what << ": " << name;
    }
    EXPECT_TRUE(fs::exists("/dev/full"));
}

TEST_F(SpeakFaults, LogsThatCannotBeHadNeverStopSpeechNorLandInTheCurrentFolder) {
    const fs::path temp = dir_->Path() / "tmp";
    const Row rows[] = {
        {"the temporary folder is missing", "-o out.wav " + kSalam, "TMPDIR=" + At("no-such-folder") + " ", true},
        {"a relative temporary folder", "-o out.wav " + kSalam, "TMPDIR=relative ", true},
        {"a dangling link at the log's name", "-o out.wav " + kSalam, "", true},
    };
    for (const Row& r : rows) {
        fs::remove_all(Work());
        fs::create_directories(Work());
        fs::remove(temp / "_DravikLogger.txt");
        if (std::string(r.what).find("dangling") != std::string::npos)
            fs::create_symlink(temp / "nowhere", temp / "_DravikLogger.txt");
        Check(r, Speak(r.args, r.prefix));
        EXPECT_GT(fs::file_size(Work() / "out.wav"), 44u + 4410u) << r.what << ": audio";
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(Work())) left.push_back(entry.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string> {"out.wav"}) << r.what << ": only the output in the current folder";
    }
    fs::remove(temp / "_DravikLogger.txt");

    // A voice whose token asks for the debug log starts without it when its
    // folder cannot be had, and never writes it to the current folder.
    kel::win::SetRegistryFolder(kel::text::Utf8ToWide((dir_->Path() / "registry").string()));
    ASSERT_TRUE(kel::sapi::WriteStringValues(
        HKEY_LOCAL_MACHINE, std::wstring(kel::sapi::kVoiceTokensKey) + L"\\Kelmoro3-Dalo", {{L"DebugMode", L"1"}}));
    kel::win::SetRegistryFolder(L"");
    std::ofstream(dir_->Path() / "a-file") << "x";
    const Row debug[] = {
        {"the log's folder is a file", "-o out.wav " + kSalam,
         "XDG_STATE_HOME=" + (dir_->Path() / "a-file").string() + " ", true},
        {"a relative log folder", "-o out.wav " + kSalam, "XDG_STATE_HOME=relative HOME=relative ", true},
    };
    for (const Row& r : debug) {
        fs::remove_all(Work());
        fs::create_directories(Work());
        Check(r, Speak(r.args, r.prefix));
        EXPECT_GT(fs::file_size(Work() / "out.wav"), 44u + 4410u) << r.what << ": audio";
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(Work())) left.push_back(entry.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string> {"out.wav"}) << r.what << ": only the output in the current folder";
    }
    EXPECT_EQ(Speak("-o out.wav " + kSalam).status, 0);
    EXPECT_TRUE(fs::is_directory(dir_->Path() / "state" / "kelmoro_log")) << "with its folder the log is written";
}

namespace {

const char* const kVoices[] = {"Dalo", "Feru", "ESpeak", "Eloquence"};

std::vector<int16_t> Samples(const std::string& wav) {
    std::vector<int16_t> out;
    for (size_t i = 44; i + 1 < wav.size(); i += 2)
        out.push_back(static_cast<int16_t>(static_cast<uint8_t>(wav[i]) | static_cast<uint8_t>(wav[i + 1]) << 8));
    return out;
}

int Peak(const std::vector<int16_t>& samples) {
    int peak = 0;
    for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

} // namespace

// What --help lists is what every voice does: a silence lasts its time,
// volume 0 is silence, and midnight is read.
TEST_F(SpeakFaults, SilenceVolumeAndMidnightOnEveryVoice) {
    for (const char* voice : kVoices) {
        SCOPED_TRACE(voice);
        const std::string word = std::string(voice) == "Eloquence" ? "hello" : "\u06A9\u062A\u0627\u0628";
        auto Speech = [&](const std::string& args) {
            ProgramRun run = Speak(std::string("--voice ") + voice + " -o out.wav " + args);
            EXPECT_EQ(run.status, 0) << args << ": " << run.out;
            std::ifstream in(Work() / "out.wav", std::ios::binary);
            return Samples(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        };
        const auto plain = Speech("--xml '" + word + " " + word + "'");
        const auto silence = Speech("--xml '" + word + "<silence msec=\"2000\"/>" + word + "'");
        // Two seconds more (English spoken in two runs adds each run's own edges).
        const double more = double(silence.size()) - double(plain.size());
        EXPECT_GE(more, 1.95 * 22050);
        EXPECT_LE(more, 2.6 * 22050);
        EXPECT_NEAR(double(Speech("--xml '<silence msec=\"1500\"/>'").size()), 1.5 * 22050, 0.05 * 22050);

        const auto quiet = Speech("--volume 0 '" + word + "'");
        EXPECT_GT(quiet.size(), 2205u);
        EXPECT_EQ(Peak(quiet), 0) << "volume 0 is silence";
        const auto markup = Speech("--xml '<volume level=\"0\">" + word + "</volume>'");
        EXPECT_EQ(Peak(markup), 0) << "and so is a volume tag of 0";
        EXPECT_GT(Peak(Speech("--volume 30 '" + word + "'")), 0);

        EXPECT_GT(Peak(Speech("0:00")), 1000) << "midnight is read";
    }
}

// One rule for every run that ends without a sample: exit 3, a message that
// says why and that the output holds no samples, and a finished WAV without
// samples. A text that is spoken exits 0, marks alone included.
TEST_F(SpeakFaults, AWavWithoutSamplesIsExitThreeWhateverTheCause) {
    const struct Row {
        const char* what;
        std::string args;
        int status;
        std::string message;     // the whole of what speak says, without the libraries' log
        std::string prefix = ""; // shell set-up before speak
    } rows[] = {
        {"empty standard input", "-o out.wav < /dev/null", 3, "speak: the text is empty; out.wav holds no samples\n"},
        {"an empty argument", "-o out.wav ''", 3, "speak: the text is empty; out.wav holds no samples\n"},
        {"blanks only", "-o out.wav '  \t  '", 3, "speak: the text holds nothing to speak; out.wav holds no samples\n"},
        {"a bookmark only", "--xml -o out.wav '<bookmark mark=\"a\"/>'", 3,
         "speak: the text holds nothing to speak; out.wav holds no samples\n"},
        {"aborted at once", "--abort-after 0 -o out.wav " + kSalam, 3,
         "speak: the speech was aborted (--abort-after) before its first audio; out.wav holds no samples\n"},
        {"words the voice cannot speak", "--voice Eloquence -o out.wav " + kSalam, 3,
         "speak: the voice produced no audio for this text (nothing it can speak); out.wav holds no samples\n"},
        {"to standard output", "-o - '' > out.wav; }", 3, "speak: the text is empty; the output holds no samples\n",
         "{ "},
        {"marks only", "-o out.wav '... \u061F!'", 0, ""},
        {"words", "-o out.wav " + kSalam, 0, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        fs::remove(Work() / "out.wav");
        const ProgramRun run = Speak(r.args, r.prefix);
        EXPECT_EQ(run.status, r.status) << run.out;
        EXPECT_EQ(speak_test::WithoutLog(run.out), r.message);
        ASSERT_TRUE(fs::exists(Work() / "out.wav"));
        const std::string wav = dir_->Read("work/out.wav");
        ASSERT_GE(wav.size(), 44u);
        if (r.status == 0) {
            EXPECT_GT(wav.size(), 44u + 4410u) << "speech";
        } else if (r.args.find("-o -") == std::string::npos) {
            EXPECT_EQ(wav.size(), 44u) << "a finished WAV without samples";
            EXPECT_EQ(wav.substr(36, 8), std::string("data\0\0\0\0", 8)) << "its data size is 0";
        }
    }
}

// A registry store that cannot be read is named as such, not taken for one
// without voices.
TEST_F(SpeakFaults, AStoreThatCannotBeReadIsNamed) {
    const fs::path store = dir_->Path() / "registry" / "HKLM.reg";
    const fs::path kept = dir_->Path() / "HKLM.reg.kept";
    fs::copy_file(store, kept, fs::copy_options::overwrite_existing);
    std::ofstream(store, std::ios::binary | std::ios::trunc) << "garbage {{{";
    for (const std::string args : {"-o out.wav x", "--list-voices"}) {
        ProgramRun run = Speak(args);
        EXPECT_EQ(run.status, 1) << args;
        EXPECT_NE(run.out.find("the registry store " + store.string() + " cannot be read"), std::string::npos)
            << args << ": " << run.out;
    }
    fs::copy_file(kept, store, fs::copy_options::overwrite_existing);
    EXPECT_EQ(Speak("--list-voices").status, 0);
}

// A voices.ini value that is no number reads as its default and is named
// once; a missing file reads as the installed one.
TEST_F(SpeakFaults, UnreadableAndMissingSettingsReadAsTheInstalledFile) {
    const fs::path ini = dir_->Path() / "user" / "voices.ini";
    const fs::path kept = dir_->Path() / "voices.ini.kept";
    fs::copy_file(ini, kept, fs::copy_options::overwrite_existing);
    const std::string text = "'\u0633\u0644\u0627\u0645 \u06A9\u062A\u0627\u0628'";
    auto Size = [&](const std::string& what) {
        ProgramRun run = Speak("-o out.wav " + text);
        EXPECT_EQ(run.status, 0) << what << ": " << run.out;
        return std::make_pair(fs::file_size(Work() / "out.wav"), run.out);
    };
    const auto installed = Size("the installed file");

    std::ifstream in(kept, std::ios::binary);
    std::string garbled((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const auto& [from, to] :
         {std::pair<std::string, std::string> {"rate_value=50", "rate_value=abc"}, {"systemmode=3", "systemmode=x"}}) {
        ASSERT_NE(garbled.find(from), std::string::npos) << from;
        for (size_t at; (at = garbled.find(from)) != std::string::npos;) garbled.replace(at, from.size(), to);
    }
    std::ofstream(ini, std::ios::binary | std::ios::trunc) << garbled;
    const auto unreadable = Size("unreadable values");
    EXPECT_EQ(unreadable.first, installed.first) << "the defaults are the installed values";
    for (const char* line : {"rate_value=abc cannot be read; its default is used", "systemmode=x cannot be read"}) {
        const size_t at = unreadable.second.find(line);
        EXPECT_NE(at, std::string::npos) << unreadable.second;
        EXPECT_EQ(unreadable.second.find(line, at + 1), std::string::npos) << "once: " << unreadable.second;
    }

    fs::remove(ini);
    EXPECT_EQ(Size("no file").first, installed.first) << "without the file the installed values hold";
    fs::copy_file(kept, ini, fs::copy_options::overwrite_existing);
}

// Every voice sends every bookmark, by its name as written, at its place,
// and the events file keeps one event a line.
TEST_F(SpeakFaults, BookmarksArriveOnEveryVoiceByTheirNames) {
    struct Row {
        const char* what;
        std::string xml;
        std::vector<std::string> names;
    } rows[] = {
        {"alone", "<bookmark mark=\"alone\"/>", {"alone"}},
        {"between words", "WORD <bookmark mark=\"42\"/> WORD", {"42"}},
        {"a name that is no number", "WORD <bookmark mark=\"abc\"/> WORD <bookmark mark=\"end\"/>", {"abc", "end"}},
        {"references in a name", "WORD <bookmark mark=\"a&lt;b&amp;c\"/>", {"a<b&c"}},
        {"a tab and a line feed in a name", "WORD <bookmark mark=\"a&#9;b&#10;c\\d\"/>", {"a\\tb\\nc\\\\d"}},
        {"control characters in a name",
         "WORD <bookmark mark=\"a&#27;[31mb&#127;c&#x85;d\"/>",
         {"a\\u001b[31mb\\u007fc\\u0085d"}},
    };
    for (const char* voice : kVoices) {
        const std::string word = std::string(voice) == "Eloquence" ? "hello" : "\u06A9\u062A\u0627\u0628";
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(voice) + ": " + r.what);
            std::string xml = r.xml;
            for (size_t at; (at = xml.find("WORD")) != std::string::npos;) xml.replace(at, 4, word);
            dir_->Write("work/in.xml", xml);
            ProgramRun run = Speak(std::string("--voice ") + voice + " --xml -f in.xml --events events.txt -o out.wav");
            // A bookmark alone is no speech (exit 3, no samples), and still arrives.
            ASSERT_EQ(run.status, r.xml.find("WORD") == std::string::npos ? 3 : 0) << run.out;
            std::ifstream in(Work() / "events.txt");
            std::vector<std::string> names;
            long long last = -1;
            const auto audioBytes = static_cast<long long>(fs::file_size(Work() / "out.wav")) - 44;
            for (std::string line; std::getline(in, line);) {
                const size_t tab = line.find('\t'), second = line.find('\t', tab + 1);
                ASSERT_NE(second, std::string::npos) << line;
                const long long at = std::stoll(line.substr(tab + 1, second - tab - 1));
                EXPECT_LE(at, audioBytes) << line;
                if (line.rfind("bookmark\t", 0) != 0) continue;
                EXPECT_GE(at, last) << line;
                last = at;
                names.push_back(line.substr(second + 1));
            }
            EXPECT_EQ(names, r.names);
        }
    }
}

// Inputs that cannot be read whole, outputs that would destroy the text, and
// standard streams that are closed: each is refused with a message before
// anything is spoken, and nothing is left behind.
TEST_F(SpeakFaults, InputsAndStreamsThatCannotBeUsedAreRefusedBeforeSpeaking) {
    const std::string text = "\u0633\u0644\u0627\u0645 \u06A9\u062A\u0627\u0628";
    const Row rows[] = {
        {"endless input",
         "-f /dev/zero --max-input 1M -o out.wav",
         "",
         false,
         "cannot read /dev/zero: the text is longer than 1 MB (--max-input)",
         {"out.wav"}},
        {"endless standard input",
         "--max-input 100K -o out.wav < /dev/zero",
         "",
         false,
         "cannot read standard input: the text is longer than 100 KB",
         {"out.wav"}},
        {"a file larger than the bound",
         "-f big.txt --max-input 1K -o out.wav",
         "",
         false,
         "cannot read big.txt: the text is longer than 1 KB",
         {"out.wav"}},
        {"arguments longer than the bound",
         "--max-input 1K -o out.wav " + std::string(1000, 'x') + " " + std::string(24, 'y'),
         "",
         false,
         "the text of the command line is longer than 1 KB (--max-input)",
         {"out.wav"}},
        {"a bound that is no size", "--max-input lots " + kSalam, "", false, "--max-input needs a size in bytes"},
        {"-o naming the text file", "-f in.txt -o in.txt", "", false,
         "-o in.txt is the text file in.txt; writing it would destroy the text"},
        {"-o naming the text file through a link", "-f link.txt -o in.txt", "", false,
         "-o in.txt is the text file link.txt"},
        {"--events naming the text file",
         "-f in.txt --events ./in.txt -o out.wav",
         "",
         false,
         "--events ./in.txt is the text file in.txt",
         {"out.wav"}},
        {"-f with no name", "-f '' -o out.wav", "", false, "-f needs a file name", {"out.wav"}},
        {"-o with no name", "-o '' " + kSalam, "", false, "-o needs a file name"},
        {"the audio to a closed standard output", "-o - " + kSalam + " >&-; }", "{ ", false,
         "standard output is closed"},
        {"the events to a closed standard output",
         "--events - -o out.wav " + kSalam + " >&-; }",
         "{ ",
         false,
         "standard output is closed",
         {"out.wav"}},
        {"the voice list to a closed standard output", "--list-voices >&-; }", "{ ", false,
         "standard output is closed"},
        {"text from a closed standard input", "-o out.wav <&-", "", false, "standard input is closed", {"out.wav"}},
        // Nothing of the program's (a lock file, an event) takes descriptor 1.
        {"a file while standard output is closed", "-o out.wav " + kSalam + " >&-; }", "{ ", true},
    };
    for (const Row& r : rows) {
        dir_->Write("work/in.txt", text);
        dir_->Write("work/big.txt", std::string(2048, 'x'));
        fs::remove(Work() / "link.txt");
        fs::create_symlink("in.txt", Work() / "link.txt");
        fs::remove(Work() / "out.wav");
        const ProgramRun run = Speak(r.args, r.prefix);
        Check(r, run);
        for (const std::string& name : r.absent) EXPECT_FALSE(fs::exists(Work() / name)) << r.what << ": " << name;
        EXPECT_EQ(dir_->Read("work/in.txt"), text) << r.what << ": the text is as it was";
        if (r.succeeds) {
            EXPECT_GT(fs::file_size(Work() / "out.wav"), 44u + 4410u) << r.what;
            EXPECT_EQ(speak_test::WithoutLog(run.out), "") << r.what;
        }
    }
}

// A signal that ends speak while it writes a file removes the file, as any
// other failure does; a pipe nobody reads is a failed write, said as such.
TEST_F(SpeakFaults, ASignalOrABrokenPipeLeavesNoUnfinishedFile) {
    std::string text;
    for (int i = 0; i < 20000; ++i) text += "\u06A9\u062A\u0627\u0628 \u062E\u0648\u0628 \u0627\u0633\u062A. ";
    dir_->Write("work/long.txt", text);
    const fs::path out = Work() / "out.wav";
    const fs::path events = Work() / "events.txt";
    // SIGHUP: a closed terminal or a dropped session; SIGQUIT: Ctrl+backslash.
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(strsignal(signal));
        fs::remove(out);
        fs::remove(events);
        const std::string root = dir_->Path().string();
        const pid_t pid = fork();
        if (pid == 0) {
            setenv("KELMORO_REGISTRY_DIR", (root + "/registry").c_str(), 1);
            setenv("KELMORO_USER_DIR", (root + "/user").c_str(), 1);
            setenv("XDG_STATE_HOME", (root + "/state").c_str(), 1);
            setenv("TMPDIR", (root + "/tmp").c_str(), 1);
            if (chdir(Work().c_str()) != 0) _exit(126);
            // SIGQUIT's default leaves a core file, which is not the file looked for.
            const rlimit noCore {0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            execl(SPEAK_PROGRAM, SPEAK_PROGRAM, "-f", "long.txt", "-o", "out.wav", "--events", "events.txt",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        ASSERT_GT(pid, 0);
        // Killed once it has written some audio, within a second or so; the
        // wait gives up after five minutes.
        for (int i = 0; i < 12000 && !(fs::exists(out) && fs::file_size(out) > 44); ++i) usleep(25000);
        EXPECT_GT(fs::file_size(out), 44u) << "speaking";
        kill(pid, signal);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal)
            << "ended by the signal, as without speak's handler";
        EXPECT_FALSE(fs::exists(out)) << "the unfinished file is gone";
        EXPECT_FALSE(fs::exists(events)) << "and so are its events";
    }

    fs::remove(out);
    // The reader has closed its end before speak writes its first event.
    const ProgramRun run = Speak("-f long.txt -o out.wav --events - 2>&3; echo \"ended $?\" >&3; } | "
                                 "{ exec 0<&-; sleep 1; }",
                                 "exec 3>&1; { ");
    EXPECT_NE(run.out.find("speak: cannot write to standard output: Broken pipe"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("ended 1\n"), std::string::npos) << run.out;
    EXPECT_FALSE(fs::exists(out)) << run.out;
}

// Every number voices.ini holds at the ends of what a reader can be given:
// each voice speaks, or says why not; none oversteps a number's range (the
// sanitizer build ends the program at the first that does).
TEST_F(SpeakFaults, VoicesIniNumbersAtTheirExtremesAreSpokenOrRefused) {
    const fs::path ini = dir_->Path() / "user" / "voices.ini";
    const std::string installed = dir_->Read("user/voices.ini");
    for (const std::string value : {"2147483647", "-2147483648", "99999999999999999999"}) {
        // Every key with a number, and the keys the installed file leaves out.
        std::string text;
        for (size_t at = 0; at < installed.size();) {
            size_t end = installed.find('\n', at);
            end = end == std::string::npos ? installed.size() : end + 1;
            std::string line = installed.substr(at, end - at);
            at = end;
            const size_t eq = line.find('=');
            const std::string key = eq == std::string::npos ? "" : line.substr(0, eq);
            const bool number = eq != std::string::npos && eq + 1 < line.size() &&
                                std::isdigit(static_cast<unsigned char>(line[eq + 1]));
            if (number && key != "token-id") line = key + "=" + value + "\n";
            text += line;
            if (line.rfind("[general]", 0) == 0) text += "doreversing=" + value + "\nhe2noqte=" + value + "\n";
            if (line.rfind("[voice", 0) == 0) text += "voice_freq=" + value + "\n";
        }
        std::ofstream(ini, std::ios::binary | std::ios::trunc) << text;
        for (const char* voice : {"Dalo", "ESpeak"}) {
            SCOPED_TRACE(value + ", " + voice);
            fs::remove(Work() / "out.wav");
            const ProgramRun run = Speak(std::string("--voice ") + voice +
                                         " -o out.wav '\u0633\u0644\u0627\u0645 hello \u06F1\u06F2\u06F3.'");
            EXPECT_EQ(run.signal, 0) << run.out;
            if (run.status == 0) {
                EXPECT_GT(fs::file_size(Work() / "out.wav"), 44u + 4410u) << run.out;
            } else {
                EXPECT_NE(run.out.find("speak: "), std::string::npos) << run.out;
            }
        }
    }
    std::ofstream(ini, std::ios::binary | std::ios::trunc) << installed;
}
