// speak's outputs replace the files that were there only when they are
// whole: a signal, a kill, a file-size limit or any other failure leaves the
// old WAV and events file as they were, and at most a file of a killed run
// beside them, which the next run removes. A link has its file replaced;
// standard output, a FIFO or a descriptor's name is written where it stands.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "apps/speak/tests/speak_run.h"
#include "apps/speak/tests/speak_suite.h"

namespace {

namespace fs = std::filesystem;
using speak_test::ProgramRun;

const std::string kSalam = "'\u0633\u0644\u0627\u0645'";
const std::string kOldAudio = "RIFF the audio of an earlier run", kOldEvents = "bookmark\t0\tan earlier run\n";

class SpeakOutputs : public speak_test::SpeakSuite<SpeakOutputs> {
public:
    static constexpr const char* kName = "speak-outputs";

protected:
    // A text that takes minutes to speak.
    static void WriteLongText(int sentences) {
        std::string text;
        for (int i = 0; i < sentences; ++i) text += "\u06A9\u062A\u0627\u0628 \u062E\u0648\u0628 \u0627\u0633\u062A. ";
        dir_->Write("work/long.txt", text);
    }
    // The outputs of an earlier run.
    static void WriteOldOutputs() {
        dir_->Write("work/out.wav", kOldAudio);
        dir_->Write("work/events.txt", kOldEvents);
    }
    // The names in the work folder.
    static std::set<std::string> Names() {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(Work())) names.insert(entry.path().filename().string());
        return names;
    }
    // speak started in the work folder with the suite's folders, as RunIn starts it.
    static pid_t Start(const std::vector<std::string>& args) {
        const std::string root = dir_->Path().string();
        const pid_t pid = fork();
        if (pid != 0) return pid;
        setenv("KELMORO_REGISTRY_DIR", (root + "/registry").c_str(), 1);
        setenv("KELMORO_USER_DIR", (root + "/user").c_str(), 1);
        setenv("XDG_STATE_HOME", (root + "/state").c_str(), 1);
        setenv("TMPDIR", (root + "/tmp").c_str(), 1);
        if (chdir(Work().c_str()) != 0) _exit(126);
        // SIGQUIT's and SIGXCPU's default leave a core file, which is not the file looked for.
        const rlimit noCore {0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        std::vector<char*> argv {const_cast<char*>(SPEAK_PROGRAM)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(SPEAK_PROGRAM, argv.data());
        _exit(127);
    }
};

bool HasAudio(const fs::path& wav) { return fs::exists(wav) && fs::file_size(wav) > 44u + 4410u; }

} // namespace

// Ctrl+C, a closed terminal, a time limit, a user's signal or a kill while
// speak writes: the files that were there stay whole. Only a kill leaves the
// new files, which the next run to write there removes.
TEST_F(SpeakOutputs, ASignalOrAKillLeavesTheFilesThatWereThereWhole) {
    const struct Row {
        int signal;
        bool filesThere;
    } rows[] = {
        {SIGINT, true},  {SIGTERM, true}, {SIGHUP, true},    {SIGQUIT, true}, {SIGXCPU, true},  {SIGALRM, true},
        {SIGUSR1, true}, {SIGUSR2, true}, {SIGVTALRM, true}, {SIGKILL, true}, {SIGTERM, false}, {SIGKILL, false},
    };
    WriteLongText(20000);
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(strsignal(r.signal)) + (r.filesThere ? ", files there" : ", no files there"));
        for (const std::string& name : Names())
            if (name != "long.txt") fs::remove(Work() / name);
        if (r.filesThere) WriteOldOutputs();
        const pid_t pid = Start({"-f", "long.txt", "-o", "out.wav", "--events", "events.txt"});
        ASSERT_GT(pid, 0);
        const fs::path newWav = Work() / ("out.wav." + std::to_string(pid) + ".tmp");
        const fs::path newEvents = Work() / ("events.txt." + std::to_string(pid) + ".tmp");
        // Stopped once it has written some audio, within a second or so; the
        // wait gives up after five minutes.
        for (int i = 0; i < 12000 && !HasAudio(newWav); ++i) usleep(25000);
        EXPECT_TRUE(HasAudio(newWav)) << "speaking into a new file beside out.wav";
        EXPECT_TRUE(fs::exists(newEvents));
        kill(pid, r.signal);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == r.signal)
            << "ended by the signal, as without speak's handler";

        std::set<std::string> expected {"long.txt"};
        if (r.filesThere) expected.insert({"out.wav", "events.txt"});
        if (r.signal == SIGKILL) expected.insert({newWav.filename().string(), newEvents.filename().string()});
        EXPECT_EQ(Names(), expected);
        if (r.filesThere) {
            EXPECT_EQ(dir_->Read("work/out.wav"), kOldAudio) << "the old audio is whole";
            EXPECT_EQ(dir_->Read("work/events.txt"), kOldEvents) << "and so are its events";
        }
        if (r.signal != SIGKILL) continue;
        // The next run to write there clears what the killed one left.
        const ProgramRun next = Speak("-o out.wav --events events.txt " + kSalam);
        EXPECT_EQ(next.status, 0) << next.out;
        EXPECT_EQ(Names(), (std::set<std::string> {"long.txt", "out.wav", "events.txt"}));
        EXPECT_TRUE(HasAudio(Work() / "out.wav"));
    }

    // A pipe nobody reads is a failed write, said as such.
    fs::remove(Work() / "out.wav");
    // The reader has closed its end before speak writes its first event.
    const ProgramRun run = Speak("-f long.txt -o out.wav --events - 2>&3; echo \"ended $?\" >&3; } | "
                                 "{ exec 0<&-; sleep 1; }",
                                 "exec 3>&1; { ");
    EXPECT_NE(run.out.find("speak: cannot write to standard output: Broken pipe"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("ended 1\n"), std::string::npos) << run.out;
    EXPECT_FALSE(fs::exists(Work() / "out.wav")) << run.out;
}

// A file-size limit (ulimit -f) ends the run with a message, not a signal,
// and so does any failure in the middle: the files that were there stay.
TEST_F(SpeakOutputs, AFileSizeLimitOrAFailedWriteLeavesTheFilesThatWereThere) {
    WriteLongText(200);
    const struct Row {
        const char* what;
        std::string args;
        std::string prefix;
        std::string message;
    } rows[] = {
        {"a file-size limit", "-f long.txt -o out.wav --events events.txt", "ulimit -f 200; ",
         "speak: cannot write out.wav: the file-size limit was reached (File too large)"},
        {"a file-size limit on standard output", "-f long.txt -o - > piped.wav; }", "ulimit -f 200; { ",
         "speak: cannot write to standard output: the file-size limit was reached"},
        {"the events to a full device", "--events /dev/full -o out.wav " + kSalam, "",
         "speak: cannot write /dev/full: No space left on device"},
        {"the events into a missing folder", "--events no/such/events.txt -o out.wav " + kSalam, "",
         "speak: cannot write no/such/events.txt: No such file or directory"},
        {"the audio into a folder", "-o folder --events events.txt " + kSalam, "",
         "speak: cannot write folder: Is a directory"},
    };
    fs::create_directory(Work() / "folder");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        WriteOldOutputs();
        const ProgramRun run = Speak(r.args, r.prefix);
        EXPECT_EQ(run.signal, 0) << run.out;
        EXPECT_EQ(run.status, 1) << run.out;
        EXPECT_NE(run.out.find(r.message), std::string::npos) << run.out;
        EXPECT_EQ(dir_->Read("work/out.wav"), kOldAudio);
        EXPECT_EQ(dir_->Read("work/events.txt"), kOldEvents);
        fs::remove(Work() / "piped.wav");
        EXPECT_EQ(Names(), (std::set<std::string> {"long.txt", "out.wav", "events.txt", "folder"}))
            << "no new file is left";
    }
}

// The file a link names is replaced and the link stays; a replaced file
// keeps its mode and owner, a new one gets the umask's mode.
TEST_F(SpeakOutputs, AFileIsReplacedThroughItsLinkAndKeepsItsMode) {
    fs::create_directory(Work() / "real");
    dir_->Write("work/real/kept.wav", kOldAudio);
    dir_->Write("work/real/kept.txt", kOldEvents);
    fs::permissions(Work() / "real/kept.wav", fs::perms(0604));
    // Root writing a user's file leaves it the user's.
    const uid_t owner = geteuid() == 0 ? 65534 : geteuid();
    ASSERT_EQ(chown((Work() / "real/kept.wav").c_str(), owner, static_cast<gid_t>(-1)), 0);
    fs::create_symlink("real/kept.wav", Work() / "link.wav");
    fs::create_symlink("real/kept.txt", Work() / "events.txt");
    ProgramRun run = Speak("-o link.wav --events events.txt " + kSalam);
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(fs::is_symlink(Work() / "link.wav"));
    EXPECT_TRUE(fs::is_symlink(Work() / "events.txt"));
    EXPECT_TRUE(HasAudio(Work() / "real/kept.wav"));
    EXPECT_NE(dir_->Read("work/real/kept.txt"), kOldEvents);
    EXPECT_EQ(fs::status(Work() / "real/kept.wav").permissions() & fs::perms::all, fs::perms(0604));
    struct stat st {};
    ASSERT_EQ(stat((Work() / "real/kept.wav").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, owner);

    run = Speak("-o new.wav " + kSalam, "umask 027; ");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(fs::status(Work() / "new.wav").permissions() & fs::perms::all, fs::perms(0640));
}

// A file the user may not write is refused before anything is spoken, and
// so is one in a folder the user may not write, where the new file would
// go: both stay as they were.
TEST_F(SpeakOutputs, AFileOrFolderTheUserMayNotWriteIsRefusedAndStays) {
    // Root may write anything: the runs are then made as a user with no rights of its own.
    std::string as;
    if (geteuid() == 0) {
        if (access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "no setpriv to run as another user";
        as = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    }
    dir_->Write("work/readonly.wav", kOldAudio);
    fs::permissions(Work() / "readonly.wav", fs::perms(0444));
    fs::create_directory(Work() / "closed");
    dir_->Write("work/closed/open.wav", kOldAudio);
    fs::permissions(Work() / "closed/open.wav", fs::perms(0666));
    fs::permissions(Work() / "closed", fs::perms(0555));
    const struct Row {
        const char* what;
        std::string output;
        std::string message;
    } rows[] = {
        {"a read-only file", "readonly.wav", "speak: cannot write readonly.wav: Permission denied\n"},
        {"a folder that may not be written", "closed/open.wav",
         "speak: cannot write closed/open.wav: Permission denied (its folder, where the new file is written"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const ProgramRun run = Speak("-o " + r.output + " " + kSalam, as);
        EXPECT_EQ(run.status, 1) << run.out;
        EXPECT_NE(run.out.find(r.message), std::string::npos) << run.out;
        EXPECT_EQ(dir_->Read("work/" + r.output), kOldAudio);
    }
    fs::permissions(Work() / "closed", fs::perms(0755));
}

// Standard output, a FIFO and a descriptor's name are streams: written as
// the audio comes, where they stand, and never replaced.
TEST_F(SpeakOutputs, StandardOutputAFifoAndADescriptorAreWrittenWhereTheyStand) {
    ASSERT_EQ(mkfifo((Work() / "fifo.wav").c_str(), 0600), 0);
    // The reader gives up in the end, should speak never open the FIFO.
    ProgramRun run = Speak("-o fifo.wav " + kSalam + "; wait", "{ timeout 120 cat fifo.wav > heard.wav & }; ");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(fs::is_fifo(Work() / "fifo.wav"));
    const std::string heard = dir_->Read("work/heard.wav");
    ASSERT_GT(heard.size(), 44u + 4410u);
    EXPECT_EQ(heard.substr(40, 4), "\xFF\xFF\xFF\xFF") << "a stream's sizes stay unknown";

    for (const std::string name : {"/dev/stdout", "/dev/fd/1", "-"}) {
        SCOPED_TRACE(name);
        fs::remove(Work() / "std.wav");
        run = Speak("-o " + name + " " + kSalam + " > std.wav");
        ASSERT_EQ(run.status, 0) << run.out;
        EXPECT_TRUE(HasAudio(Work() / "std.wav"));
        EXPECT_EQ(Names(), (std::set<std::string> {"fifo.wav", "heard.wav", "std.wav"})) << "nothing beside it";
    }
}
