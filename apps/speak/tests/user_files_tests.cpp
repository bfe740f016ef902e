// speak and dravik-analyze with the files of a user's folder that are not
// what they should be: no regular file (a FIFO, a link to /dev/zero, a
// folder, a socket), too large, unreadable settings, few descriptors or
// little memory. Each is refused at once with its file and reason and the
// voice goes on as without the file, or the voice says why it did not start
// or which voice speaks in its place.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "apps/speak/tests/speak_run.h"
#include "testing/not_a_file.h"
#include "testing/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using speak_test::Count;
using speak_test::ProgramRun;
using speak_test::RunIn;

const std::string kSalam = "'\u0633\u0644\u0627\u0645'";

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers' own checks need descriptors and address space: under a
// tight limit they fail before the program does.
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

class UserFiles : public testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new kel::testing::ScratchDir("speak-user-files");
        setup_ = RunIn(*dir_, SPEAK_SETUP_PROGRAM);
        installedIni_ = dir_->Read("user/voices.ini");
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override { ASSERT_EQ(setup_.status, 0) << setup_.out; }
    void TearDown() override {
        fs::remove_all(User() / "voices.ini");
        dir_->Write("user/voices.ini", installedIni_);
        fs::remove_all(User() / "UserDictionary.dict");
        dir_->Write("user/UserDictionary.dict", "\xFF\xFE");
    }

    static fs::path User() { return dir_->Path() / "user"; }
    // speak after prefix (limits set in a subshell, after the outer shell's
    // redirections), or else with a guard: a read that blocks ends in exit
    // 124 after 300 s (a run takes a second or two, several on a busy
    // machine in the sanitizer builds).
    static ProgramRun Speak(const std::string& args, const std::string& prefix = "") {
        fs::remove(dir_->Path() / "out.wav");
        const std::string speak = std::string(SPEAK_PROGRAM) + " -o '" + (dir_->Path() / "out.wav").string() + "' " +
                                  args;
        return RunIn(*dir_, prefix.empty() ? "timeout 300 " + speak : "(" + prefix + "exec " + speak + ")");
    }
    static bool SpokeAudio() {
        std::error_code ec;
        return fs::file_size(dir_->Path() / "out.wav", ec) > 44 + 4410;
    }
    static void WriteIni(const std::string& from, const std::string& to) {
        std::string text = installedIni_;
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        dir_->Write("user/voices.ini", text.replace(at, from.size(), to));
    }

    static kel::testing::ScratchDir* dir_;
    static ProgramRun setup_;
    static std::string installedIni_;
};

kel::testing::ScratchDir* UserFiles::dir_ = nullptr;
ProgramRun UserFiles::setup_;
std::string UserFiles::installedIni_;

// Each is answered at once (a FIFO never waits for a writer, /dev/zero is
// never read), named with what it is, and the voice speaks as without it.
TEST_F(UserFiles, AVoicesIniOrDictionaryThatIsNoFileIsRefusedAndTheVoiceSpeaks) {
    for (const char* file : {"voices.ini", "UserDictionary.dict"}) {
        for (kel::testing::NotAFile kind : kel::testing::AllNotAFiles()) {
            SCOPED_TRACE(std::string(file) + " as " + kel::testing::NotAFileName(kind));
            ASSERT_TRUE(kel::testing::MakeNotAFile(User() / file, kind));
            const ProgramRun run = Speak(kSalam);
            ASSERT_EQ(run.status, 0) << run.out;
            EXPECT_TRUE(SpokeAudio());
            const std::string path = (User() / file).string();
            const std::string reason = kel::testing::NotAFileReason(kind);
            const std::string said = std::string(file) == "voices.ini"
                                         ? "Sembrel: " + path + " cannot be read: " + reason +
                                               "; the installed settings are used."
                                         : "dravik: " + path + " cannot be read: " + reason +
                                               "; the dictionary is left out.\n";
            EXPECT_EQ(Count(run.out, said), 1u) << run.out;
            TearDown();
        }
    }
}

// The phone names of the analysis tool's line for word, a blank between them.
std::string PhonesOf(const std::string& out, const std::string& word) {
    const size_t line = out.find(word + "\t");
    if (line == std::string::npos) return "";
    const size_t end = out.find('\n', line);
    const size_t field = out.rfind('\t', end);
    const std::string lines = out.substr(field + 1, end - field - 1);
    std::string names;
    for (size_t at = 0; at < lines.size();) {
        const std::string name = lines.substr(at, lines.find(' ', at) - at);
        if (name != "_") names += (names.empty() ? "" : " ") + name;
        const size_t next = lines.find("\\r\\n", at);
        if (next == std::string::npos) break;
        at = next + 4;
    }
    return names;
}

// A dictionary an editor left in a bad state loses only its bad lines, each
// named with its line and at most a short piece of it; the analysis reads
// the others with their phones, and speak speaks.
TEST_F(UserFiles, ADictionaryIsReadLineByLineAndItsBadLinesAreNamed) {
    const std::string first = "\u0632\u06CC\u0628\u0627", second = "\u0628\u0627\u0631\u0627\u0646"; // زیبا باران
    const std::string firstLine = first + "#ma:h#N", secondLine = second + "#ruz#N";
    const std::string utf16Second = std::string("\x28\x06\x27\x06\x31\x06\x27\x06\x46\x06#\0r\0u\0z\0#\0N\0\r\0\n\0",
                                                26);
    const struct {
        const char* what;
        std::string bytes;
        bool firstKept, secondKept;
        std::string message; // after "the dictionary <path>: "
    } rows[] = {
        {"a NUL byte in a UTF-8 line", firstLine + std::string(1, '\0') + "\n" + secondLine + "\n", false, true,
         "1 line is left out: line 1: it holds a NUL byte\n"},
        {"a UTF-8 line, then a UTF-16LE one", firstLine + "\n" + utf16Second, false, true,
         "1 line is left out: line 1: it is UTF-8 text, not UTF-16LE as the rest of the file\n"},
        {"an empty pronunciation", first + "##N\n" + secondLine + "\n", false, true,
         "1 line is left out: line 1: its pronunciation is empty (word#pronunciation#tag)\n"},
        {"a pronunciation of a megabyte", first + "#" + std::string(1 << 20, 'X') + "#N\n" + secondLine + "\n", false,
         true,
         "1 line is left out: line 1: its pronunciation \"" + std::string(40, 'X') +
             "...\" (1048576 characters) holds phones no voice has: X\n"},
    };
    const std::string path = (User() / "UserDictionary.dict").string();
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        dir_->Write("user/UserDictionary.dict", r.bytes);
        const ProgramRun analysed = RunIn(*dir_, std::string("timeout 60 ") + DRAVIK_ANALYZE_PROGRAM + " '" + first +
                                                     " " + second + "'");
        EXPECT_EQ(analysed.status, 0) << analysed.out;
        EXPECT_EQ(PhonesOf(analysed.out, first) == "m a: h", r.firstKept) << analysed.out;
        EXPECT_EQ(PhonesOf(analysed.out, second) == "r u z", r.secondKept) << analysed.out;
        const std::string said = "dravik: the dictionary " + path + ": " + r.message;
        EXPECT_EQ(Count(analysed.out, said), 1u) << analysed.out;
        EXPECT_LT(analysed.out.size(), 2000u) << "a bad line is quoted short";
        const ProgramRun spoken = Speak(kSalam);
        EXPECT_EQ(spoken.status, 0) << spoken.out;
        EXPECT_TRUE(SpokeAudio());
        EXPECT_EQ(Count(spoken.out, said), 1u) << spoken.out;
    }
}

// The settings document named to the analysis tool is refused the same way.
TEST_F(UserFiles, ASettingsDocumentThatIsNoFileIsRefused) {
    for (kel::testing::NotAFile kind : kel::testing::AllNotAFiles()) {
        SCOPED_TRACE(kel::testing::NotAFileName(kind));
        const fs::path settings = dir_->Path() / "settings.xml";
        ASSERT_TRUE(kel::testing::MakeNotAFile(settings, kind));
        const ProgramRun run = RunIn(*dir_, std::string("timeout 300 ") + DRAVIK_ANALYZE_PROGRAM + " --settings '" +
                                                settings.string() + "' " + kSalam);
        fs::remove_all(settings);
        EXPECT_EQ(run.status, 1) << run.out;
        EXPECT_NE(run.out.find("can not load settings document \"" + settings.string() + "\". " +
                               kel::testing::NotAFileReason(kind)),
                  std::string::npos)
            << run.out;
    }
}

// What a voice says when its settings or its system stand in its way: the
// file, the value as the file writes it, the system's reason, and which
// voice speaks instead.
TEST_F(UserFiles, MessagesNameTheFileTheValueAsWrittenAndTheRealCause) {
    const std::string ini = (User() / "voices.ini").string();
    const std::string espeakInstead = "Sembrel: the voice ESpeak speaks as Dalo through MBROLA instead of eSpeak: ";
    const struct {
        const char* what;
        std::string iniFrom, iniTo; // empty: the installed voices.ini
        bool folderIni;             // a folder where voices.ini belongs
        std::string voice, prefix;
        int status;
        std::string message; // said exactly once, or at least once for the system's reason
    } rows[] = {
        {"voices.ini larger than its bound", "[general]\r\n", "[general]\r\n; " + std::string(5 << 20, 'x') + "\r\n",
         false, "Dalo", "", 0,
         "Sembrel: " + ini + " cannot be read: it is larger than 4 MB; the installed settings are used."},
        {"voice_freq beyond 32 bits", "[voice0]\r\n", "[voice0]\r\nvoice_freq=4294967296\r\n", false, "Dalo", "", 0,
         "Sembrel: voices.ini voice_freq=4294967296 is no sample rate (4000 to 96000 Hz); the voice's own"},
        {"eSpeak's folder missing", "espeakdir=", "espeakdir=/nonexistent\r\n; was ", false, "ESpeak", "", 0,
         espeakInstead + "eSpeak's data folder \"/nonexistent\" cannot be used:"},
        {"eSpeak's folder marked not valid", "espeakdirisvalid=1", "espeakdirisvalid=0", false, "ESpeak", "", 0,
         espeakInstead + ini + " marks eSpeak's data folder as not valid (espeakdirisvalid=0)."},
        {"voices.ini unreadable", "", "", true, "ESpeak", "", 0,
         espeakInstead + ini + " cannot be read: it is a folder."},
        {"six file descriptors", "", "", false, "Dalo", "ulimit -n 6; ", 1, "Too many open files"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        if (kSanitized && !r.prefix.empty()) continue;
        if (r.folderIni) {
            ASSERT_TRUE(kel::testing::MakeNotAFile(User() / "voices.ini", kel::testing::NotAFile::Folder));
        } else if (!r.iniFrom.empty()) {
            WriteIni(r.iniFrom, r.iniTo);
        }
        const ProgramRun run = Speak("--voice " + r.voice + " " + kSalam, r.prefix);
        TearDown();
        EXPECT_EQ(run.signal, 0) << run.out;
        EXPECT_EQ(run.status, r.status) << run.out;
        // Which file the descriptors run out at varies; each says so.
        if (r.prefix.empty())
            EXPECT_EQ(Count(run.out, r.message), 1u) << run.out;
        else
            EXPECT_GE(Count(run.out, r.message), 1u) << run.out;
        if (r.status == 0) {
            EXPECT_TRUE(SpokeAudio()) << run.out;
        } else {
            // The cause stands before the line that the voice did not start.
            const size_t cause = run.out.find(r.message), end = run.out.find("did not start (see the messages above)");
            EXPECT_LT(cause, end) << run.out;
        }
        EXPECT_EQ(run.out.find("its content is not what was expected"), std::string::npos) << run.out;
    }
}

// Under a memory limit, a voice that cannot start says why before speak
// says that it did not: the limits run from too little for a thread to
// too little for the lexicon.
TEST_F(UserFiles, AStartThatRunsOutOfMemorySaysWhy) {
    if (kSanitized) GTEST_SKIP() << "the sanitizers reserve more address space than any limit leaves";
    size_t failed = 0;
    for (int megabytes : {12, 24, 36, 48}) {
        SCOPED_TRACE(std::to_string(megabytes) + " MB");
        const ProgramRun run = Speak(kSalam, "ulimit -v " + std::to_string(megabytes << 10) + "; ");
        EXPECT_EQ(run.signal, 0) << run.out;
        // Too little for the program's own libraries: it never ran.
        if (run.status == 0 || run.out.find("error while loading shared libraries") != std::string::npos) continue;
        ++failed;
        const size_t end = run.out.find("speak: the voice Dalo did not start (see the messages above)");
        ASSERT_NE(end, std::string::npos) << run.out;
        const std::string failed = "Sembrel: the voice did not start: ";
        const size_t cause = run.out.find(failed);
        ASSERT_LT(cause, end) << run.out;
        EXPECT_GT(run.out.find('\n', cause), cause + failed.size()) << "a cause after the colon: " << run.out;
        EXPECT_EQ(run.out.find("its content is not what was expected"), std::string::npos) << run.out;
    }
    EXPECT_GT(failed, 0u) << "no limit stopped the start; the test saw no failure";
}

} // namespace
