// build/bin/ormandel as a user meets it: started at logon it stays hidden,
// a second start shows the first copy's window and ends, a hotkey pressed on
// an X display switches the reading mode, and the program links no other
// deliverable.
#include <gtest/gtest.h>

#include <elf.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <X11/Xlib.h>

#include "testing/scratch_dir.h"

extern char** environ;

namespace {

// A child process whose standard error the test reads.
class Program {
public:
    Program(const std::vector<std::string>& args, const std::map<std::string, std::string>& env) {
        std::vector<std::string> environment;
        for (char** e = environ; *e; ++e) {
            std::string entry = *e;
            std::string name = entry.substr(0, entry.find('='));
            if (!env.count(name) && name != "DISPLAY" && name != "WAYLAND_DISPLAY") environment.push_back(entry);
        }
        for (const auto& [name, value] : env) environment.push_back(name + "=" + value);
        std::vector<char*> envp, argv {const_cast<char*>(ORMANDEL_PROGRAM)};
        for (std::string& e : environment) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::vector<std::string> copies = args;
        for (std::string& a : copies) argv.push_back(a.data());
        argv.push_back(nullptr);
        int pipeFds[2];
        if (pipe2(pipeFds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
        if (posix_spawn(&pid_, ORMANDEL_PROGRAM, &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(pipeFds[1]);
        error_ = pipeFds[0];
    }
    ~Program() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (error_ >= 0) close(error_);
    }

    // Reads standard error until a line holds the text, or the time is up.
    bool WaitFor(const std::string& text, int seconds = 30) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (stderr_.find(text) == std::string::npos) {
            int left = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count());
            if (left <= 0) return false;
            pollfd p {error_, POLLIN, 0};
            if (poll(&p, 1, left) <= 0) continue;
            char buffer[4096];
            ssize_t n = read(error_, buffer, sizeof buffer);
            if (n <= 0) return stderr_.find(text) != std::string::npos;
            stderr_.append(buffer, static_cast<size_t>(n));
        }
        return true;
    }
    // The exit status, or -1 when the program is still running after the time.
    int Exit(int seconds = 30) {
        for (int i = 0; i < seconds * 20; ++i) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            usleep(50000);
        }
        return -1;
    }
    const std::string& Errors() const { return stderr_; }
    bool Started() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
    int error_ = -1;
    std::string stderr_;
};

std::string VoicesIni() {
    return "[general]\r\nlang_id=409\r\njaws-warning=1\r\nsystemmode=2\r\n"
           "[voice0]\r\ntoken-id=Kelmoro3-Dalo\r\nen-name=Dalo\r\n";
}

TEST(ProgramTest, StartedAtLogonItStaysHiddenUntilASecondStart) {
    kel::testing::ScratchDir dir("ormandel-program");
    dir.Write("user/voices.ini", VoicesIni());
    std::filesystem::create_directories(dir.Path() / "tmp");
    chmod((dir.Path() / "tmp").c_str(), 0700);
    std::map<std::string, std::string> env = {{"KELMORO_USER_DIR", (dir.Path() / "user").string() + "/"},
                                              {"TMPDIR", (dir.Path() / "tmp").string() + "/"},
                                              {"QT_QPA_PLATFORM", "offscreen"},
                                              {"KELMORO_ORMANDEL_TRACE", "1"}};

    Program first({"-autostart"}, env);
    ASSERT_TRUE(first.Started());
    ASSERT_TRUE(first.WaitFor("ormandel: window 228 hidden")) << first.Errors();
    EXPECT_EQ(first.Errors().find("shown"), std::string::npos);

    Program second({}, env);
    ASSERT_TRUE(second.Started());
    EXPECT_EQ(second.Exit(), 0);
    EXPECT_TRUE(first.WaitFor("ormandel: window 228 shown")) << first.Errors();
    EXPECT_EQ(second.Errors().find("ormandel: window"), std::string::npos) << second.Errors();
}

// An X server of its own for one test, on a display number it picks.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return;
        std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args = {XVFB_PROGRAM, "-displayfd", fd,  "-nolisten",
                                         "tcp",        "-screen",    "0", "640x480x24"};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The write end stays open in the server under its own number.
        posix_spawn_file_actions_adddup2(&actions, fds[1], fds[1]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, XVFB_PROGRAM, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        std::string number;
        pollfd p {fds[0], POLLIN, 0};
        char c;
        while (pid_ > 0 && poll(&p, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) name_ = ":" + number;
    }
    ~VirtualDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& Name() const { return name_; }
    // Runs xdotool with the arguments on this display.
    int Key(const std::string& keys) const {
        return std::system(("DISPLAY=" + name_ + " " XDOTOOL_PROGRAM " key " + keys).c_str());
    }
    // The modifier state of the display's keyboard (Num Lock's bit among it).
    unsigned State() const {
        Display* display = XOpenDisplay(name_.c_str());
        if (!display) return 0;
        ::Window root, child;
        int rx, ry, x, y;
        unsigned mask = 0;
        XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rx, &ry, &x, &y, &mask);
        XCloseDisplay(display);
        return mask;
    }

private:
    pid_t pid_ = -1;
    std::string name_;
};

// Waits until the file holds the text.
bool FileComesToHold(const std::filesystem::path& path, const std::string& text) {
    for (int i = 0; i < 200; ++i) {
        std::ifstream in(path, std::ios::binary);
        std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (file.find(text) != std::string::npos) return true;
        usleep(50000);
    }
    return false;
}

TEST(ProgramTest, CtrlF11OnTheDisplaySwitchesTheReadingModeAlsoWithNumLockOn) {
    VirtualDisplay display;
    ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
    kel::testing::ScratchDir dir("ormandel-hotkey");
    dir.Write("user/voices.ini", VoicesIni());
    std::filesystem::create_directories(dir.Path() / "tmp");
    chmod((dir.Path() / "tmp").c_str(), 0700);
    Program program({"-autostart"}, {{"KELMORO_USER_DIR", (dir.Path() / "user").string() + "/"},
                                     {"TMPDIR", (dir.Path() / "tmp").string() + "/"},
                                     {"XDG_CONFIG_HOME", (dir.Path() / "config").string()},
                                     {"DISPLAY", display.Name()},
                                     {"QT_QPA_PLATFORM", "offscreen"},
                                     {"KELMORO_ORMANDEL_TRACE", "1"}});
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(program.WaitFor("ormandel: window 228 hidden")) << program.Errors();
    const std::filesystem::path ini = dir.Path() / "user" / "voices.ini";

    ASSERT_EQ(display.Key("ctrl+F11"), 0);
    EXPECT_TRUE(FileComesToHold(ini, "systemmode=4\r\n"));

    ASSERT_EQ(display.Key("Num_Lock"), 0);
    ASSERT_NE(display.State() & Mod2Mask, 0u) << "Num Lock is not on";
    ASSERT_EQ(display.Key("ctrl+F11"), 0);
    EXPECT_TRUE(FileComesToHold(ini, "systemmode=3\r\n"));
}

// The libraries named by DT_NEEDED in an ELF64 file's dynamic section.
std::vector<std::string> NeededLibraries(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> needed;
    if (file.size() < sizeof(Elf64_Ehdr) || file.compare(0, SELFMAG, ELFMAG) != 0 || file[EI_CLASS] != ELFCLASS64)
        return needed;
    Elf64_Ehdr header;
    std::memcpy(&header, file.data(), sizeof header);
    auto section = [&](size_t index) {
        Elf64_Shdr s {};
        size_t at = header.e_shoff + index * header.e_shentsize;
        if (index < header.e_shnum && at + sizeof s <= file.size()) std::memcpy(&s, file.data() + at, sizeof s);
        return s;
    };
    for (size_t i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr dynamic = section(i);
        if (dynamic.sh_type != SHT_DYNAMIC) continue;
        Elf64_Shdr strings = section(dynamic.sh_link);
        for (size_t at = dynamic.sh_offset; at + sizeof(Elf64_Dyn) <= dynamic.sh_offset + dynamic.sh_size;
             at += sizeof(Elf64_Dyn)) {
            Elf64_Dyn entry;
            std::memcpy(&entry, file.data() + at, sizeof entry);
            if (entry.d_tag == DT_NULL) break;
            if (entry.d_tag == DT_NEEDED && strings.sh_offset + entry.d_un.d_val < file.size())
                needed.emplace_back(file.c_str() + strings.sh_offset + entry.d_un.d_val);
        }
    }
    return needed;
}

TEST(ProgramTest, LinksNoOtherDeliverable) {
    std::vector<std::string> needed = NeededLibraries(ORMANDEL_PROGRAM);
    ASSERT_FALSE(needed.empty());
    bool qt = false;
    for (const std::string& library : needed) {
        qt = qt || library.starts_with("libQt5Widgets");
        for (const char* deliverable : {"libdravik", "libsembrel", "libomrat"})
            EXPECT_FALSE(library.starts_with(deliverable)) << library;
    }
    EXPECT_TRUE(qt); // the reading found the real list
}

} // namespace
