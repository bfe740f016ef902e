// speak's outputs replace the files that were there only when they are
// whole: a signal, a kill, a file-size limit or any other failure leaves the
// old WAV and events file as they were, and at most a file of a killed run
// beside them, which the next run removes; a user's file named like one
// stays. A link has its file replaced; a file with other hard links, or in a
// folder that takes no new file, is written in place; standard output, a
// FIFO or a descriptor's name is written where it stands.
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
#include "platform/files/temporary_file.h"
#include "testing/gone_process.h"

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
    // The new file a writer with pid makes first beside name in the work folder.
    static fs::path NewFileOf(const std::string& name, pid_t pid) {
        return kel::files::TemporaryName((Work() / name).string(), pid, 0);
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
        const fs::path newWav = NewFileOf("out.wav", pid), newEvents = NewFileOf("events.txt", pid);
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

// A file the user may not write is refused before anything is spoken and
// stays as it was. One the user may write in a folder that takes no new
// file, and one with other hard links, are written in place, as a rename
// would leave the folder refusing or the other names holding the old
// content: every name of the file has the new one.
TEST_F(SpeakOutputs, AFileTheUserMayNotWriteIsRefusedAndOneARenameWouldPartIsWrittenInPlace) {
    // Root may write anything: the runs are then made as a user with no rights of its own.
    std::string as;
    if (geteuid() == 0) {
        if (access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "no setpriv to run as another user";
        as = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
        fs::permissions(Work(), fs::perms(0777));
    }
    dir_->Write("work/readonly.wav", kOldAudio);
    fs::permissions(Work() / "readonly.wav", fs::perms(0444));
    const ProgramRun refused = Speak("-o readonly.wav " + kSalam, as);
    EXPECT_EQ(refused.status, 1) << refused.out;
    EXPECT_NE(refused.out.find("speak: cannot write readonly.wav: Permission denied\n"), std::string::npos)
        << refused.out;
    EXPECT_EQ(dir_->Read("work/readonly.wav"), kOldAudio);

    fs::create_directory(Work() / "closed");
    dir_->Write("work/closed/open.wav", kOldAudio);
    dir_->Write("work/closed/open.txt", kOldEvents);
    fs::permissions(Work() / "closed/open.wav", fs::perms(0666));
    fs::permissions(Work() / "closed/open.txt", fs::perms(0666));
    fs::permissions(Work() / "closed", fs::perms(0555));
    dir_->Write("work/linked.wav", kOldAudio);
    dir_->Write("work/linked.txt", kOldEvents);
    fs::create_hard_link(Work() / "linked.wav", Work() / "other-name.wav");
    fs::create_hard_link(Work() / "linked.txt", Work() / "other-name.txt");
    fs::permissions(Work() / "linked.wav", fs::perms(0666));
    fs::permissions(Work() / "linked.txt", fs::perms(0666));
    const struct Row {
        const char* what;
        std::string wav, events;
        std::vector<std::string> otherNames;
    } rows[] = {
        {"a folder that takes no new file", "closed/open.wav", "closed/open.txt", {}},
        {"a file with another hard link", "linked.wav", "linked.txt", {"other-name.wav", "other-name.txt"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        struct stat before {};
        ASSERT_EQ(stat((Work() / r.wav).c_str(), &before), 0);
        const ProgramRun run = Speak("-o " + r.wav + " --events " + r.events + " " + kSalam, as);
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_TRUE(HasAudio(Work() / r.wav));
        EXPECT_NE(dir_->Read("work/" + r.events), kOldEvents);
        struct stat after {};
        ASSERT_EQ(stat((Work() / r.wav).c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << "the same file";
        for (const std::string& name : r.otherNames)
            EXPECT_EQ(dir_->Read("work/" + name),
                      dir_->Read("work/" + (name.find(".wav") != std::string::npos ? r.wav : r.events)))
                << name;
    }
    EXPECT_EQ(Names(), (std::set<std::string> {"readonly.wav", "closed", "linked.wav", "linked.txt", "other-name.wav",
                                               "other-name.txt"}))
        << "nothing left beside them";
    fs::permissions(Work() / "closed", fs::perms(0755));
}

// What the next run removes is only what a killed run of speak left: a
// user's files beside the outputs stay, whatever their names, ones named as
// an earlier build named its new files among them.
TEST_F(SpeakOutputs, AUsersFilesNamedLikeLeftoversStay) {
    const pid_t gone = kel::testing::GonePid();
    const std::string g = std::to_string(gone);
    const std::vector<std::string> mine = {
        "out.wav.123.tmp",
        "out.wav.99999-1.tmp",
        "out.wav." + g + ".tmp",
        "events.txt." + g + ".tmp",
        "events.txt." + g + "-0.tmp",
        ".out.wav." + g + "-0.0123456789abcdef.tmp",
        ".events.txt." + g + "-0.tmp",
    };
    for (const std::string& name : mine) dir_->Write("work/" + name, "mine: " + name);
    // And what a killed run left, which goes.
    const fs::path leftWav = NewFileOf("out.wav", gone), leftEvents = NewFileOf("events.txt", gone);
    dir_->Write("work/" + leftWav.filename().string(), "RIFF half");
    dir_->Write("work/" + leftEvents.filename().string(), "word\t0");

    const ProgramRun run = Speak("-o out.wav --events events.txt " + kSalam);
    ASSERT_EQ(run.status, 0) << run.out;
    for (const std::string& name : mine) EXPECT_EQ(dir_->Read("work/" + name), "mine: " + name) << name;
    EXPECT_FALSE(fs::exists(leftWav));
    EXPECT_FALSE(fs::exists(leftEvents));
    std::set<std::string> expected(mine.begin(), mine.end());
    expected.insert({"out.wav", "events.txt"});
    EXPECT_EQ(Names(), expected);
}

// Every name a folder takes may be an output, however long: ASCII and
// Persian names of 247 to 255 bytes are written and nothing is left beside
// them.
TEST_F(SpeakOutputs, OutputsOfTheLongestNamesAreWritten) {
    auto named = [](size_t bytes, const std::string& unit) {
        std::string name;
        while (name.size() + unit.size() <= bytes) name += unit;
        return name + std::string(bytes - name.size(), 'x');
    };
    const std::string persian = "\u0635\u062f\u0627"; // صدا
    const struct Row {
        std::string wav, events;
    } rows[] = {{named(255, "a"), named(250, persian)}, {named(247, persian), named(253, "e")}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.wav.size()) + " and " + std::to_string(r.events.size()) + " bytes");
        fs::remove_all(Work());
        fs::create_directories(Work());
        // An earlier run's outputs, replaced whole.
        dir_->Write("work/" + r.wav, kOldAudio);
        const ProgramRun run = Speak("-o '" + r.wav + "' --events '" + r.events + "' " + kSalam);
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_TRUE(HasAudio(Work() / r.wav));
        EXPECT_GT(fs::file_size(Work() / r.events), 0u);
        EXPECT_EQ(Names(), (std::set<std::string> {r.wav, r.events}));
    }
}

// Two names that lead to one file, there or not yet, are one output named
// twice: refused before anything is written, and the file stays as it was
// (or is not made).
TEST_F(SpeakOutputs, TwoNamesOfOneFileAreRefusedBeforeAnythingIsWritten) {
    fs::create_directory(Work() / "sub");
    fs::create_symlink("t.bin", Work() / "l1");
    fs::create_symlink("t.bin", Work() / "l2");
    fs::create_symlink("l1", Work() / "l3");
    fs::create_symlink("sub/n.bin", Work() / "to-sub");
    fs::create_symlink("../sub/n.bin", Work() / "sub/to-self");
    fs::create_symlink("u.bin", Work() / "to-u");
    dir_->Write("work/kept.wav", kOldAudio);
    fs::create_hard_link(Work() / "kept.wav", Work() / "hard.wav");
    fs::create_symlink("kept.wav", Work() / "to-kept");
    const std::set<std::string> before = Names();
    const struct Row {
        const char* what;
        std::string wav, events;
    } rows[] = {
        {"two links to a file not there yet", "l1", "l2"},
        {"a link to a link and the link", "l3", "l1"},
        {"a link and the name it leads to", "l1", "t.bin"},
        {"links from two folders", "to-sub", "sub/to-self"},
        {"a link to a file there and the file", "to-kept", "kept.wav"},
        {"two hard links", "kept.wav", "hard.wav"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const ProgramRun run = Speak("-o " + r.wav + " --events " + r.events + " " + kSalam);
        EXPECT_EQ(run.status, 2) << run.out;
        EXPECT_NE(run.out.find("-o and --events name the same file"), std::string::npos) << run.out;
        EXPECT_EQ(Names(), before) << "nothing made";
        EXPECT_EQ(dir_->Read("work/kept.wav"), kOldAudio);
    }
    // Links to two files are two outputs.
    const ProgramRun run = Speak("-o l1 --events to-u " + kSalam);
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(HasAudio(Work() / "t.bin"));
    EXPECT_GT(fs::file_size(Work() / "u.bin"), 0u);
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
