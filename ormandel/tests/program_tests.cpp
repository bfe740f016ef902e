// build/bin/ormandel as a user meets it: started at logon it stays hidden,
// a second start shows the first copy's window and ends, a hotkey pressed on
// an X display switches the reading mode and is announced through the
// desktop's notification service on a private session bus, the update feed
// is checked once at start and not again within the hour, a read-only
// voices.ini stays as it is, closing the window of a desktop without a tray
// ends the program with nothing lost, and the program links no other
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

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "ormandel/tests/loopback_http_server.h"
#include "ormandel/tests/private_bus.h"
#include "testing/child_program.h"
#include "testing/scratch_dir.h"
#include "testing/virtual_display.h"

extern char** environ;

namespace {

// The settings program run beside the test; its standard error read.
class Program : public kel::testing::ChildProgram {
public:
    Program(const std::vector<std::string>& args, const std::map<std::string, std::string>& env)
        : ChildProgram(ORMANDEL_PROGRAM, args, env) {}
    bool WaitFor(const std::string& text, int seconds = 30) {
        return ChildProgram::WaitFor(text, std::chrono::seconds(seconds));
    }
    bool Until(const std::function<bool()>& done, int seconds = 30) {
        return ChildProgram::Until(done, std::chrono::seconds(seconds));
    }
    int Exit(int seconds = 30) { return ChildProgram::Exit(std::chrono::seconds(seconds)); }
    const std::string& Errors() const { return Output(); }
};

// An address where nothing answers: the update check stays off the network.
const char* const kNoFeed = "http://127.0.0.1:9/kelmorosparklecast.xml";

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
                                              {"KELMORO_ORMANDEL_TRACE", "1"},
                                              {"KELMORO_UPDATE_FEED", kNoFeed}};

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

using kel::testing::VirtualDisplay;
using ormandel::fakes::PrivateBus;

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
                                     {"KELMORO_ORMANDEL_TRACE", "1"},
                                     {"KELMORO_UPDATE_FEED", kNoFeed}});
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

QCoreApplication& TestApplication() {
    static int argc = 1;
    static char name[] = "ormandel_program_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    return *app;
}

// The desktop's notification service, as the test's listener on a bus:
// it keeps every call and answers Notify with ids counting from 1 (or the
// replaced one).
class NotificationService : public QDBusVirtualObject {
public:
    struct Call {
        std::string method;
        unsigned id = 0; // the replaced id of Notify, the closed one of CloseNotification
        std::string summary, body;
    };

    explicit NotificationService(const std::string& address)
        : bus_(QDBusConnection::connectToBus(QString::fromStdString(address), QStringLiteral("notifications"))) {
        owned_ = bus_.isConnected() && bus_.registerService(QStringLiteral("org.freedesktop.Notifications")) &&
                 bus_.registerVirtualObject(QStringLiteral("/org/freedesktop/Notifications"), this);
    }
    ~NotificationService() override {
        bus_.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
        QDBusConnection::disconnectFromBus(QStringLiteral("notifications"));
    }
    bool Owned() const { return owned_; }
    const std::vector<Call>& Calls() const { return calls_; }

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.interface() != QStringLiteral("org.freedesktop.Notifications")) return false;
        const QList<QVariant> args = message.arguments();
        QDBusMessage reply = message.createReply();
        if (message.member() == QStringLiteral("Notify") && args.size() == 8) {
            const unsigned replaced = args[1].toUInt();
            calls_.push_back({"Notify", replaced, args[3].toString().toStdString(), args[4].toString().toStdString()});
            reply << (replaced ? replaced : ++lastId_);
        } else if (message.member() == QStringLiteral("CloseNotification") && args.size() == 1) {
            calls_.push_back({"CloseNotification", args[0].toUInt(), {}, {}});
        } else if (message.member() == QStringLiteral("GetCapabilities")) {
            reply << QStringList {QStringLiteral("body")};
        } else {
            return false;
        }
        connection.send(reply);
        return true;
    }

private:
    QDBusConnection bus_;
    bool owned_ = false;
    unsigned lastId_ = 0;
    std::vector<Call> calls_;
};

// The viewable top-level window of the display with that name.
::Window FindWindow(Display* display, const char* name) {
    ::Window root, parent, *children = nullptr;
    unsigned count = 0;
    ::Window found = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* title = nullptr;
        XWindowAttributes attributes {};
        if (XFetchName(display, children[i], &title) && title && std::strcmp(title, name) == 0 &&
            XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
            found = children[i];
        if (title) XFree(title);
    }
    if (children) XFree(children);
    return found;
}

// What a window manager sends when the user closes a window.
bool CloseWindow(const std::string& displayName, const char* name) {
    Display* display = XOpenDisplay(displayName.c_str());
    if (!display) return false;
    const ::Window window = FindWindow(display, name);
    if (window) {
        XEvent event {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &event);
        XFlush(display);
    }
    XCloseDisplay(display);
    return window != 0;
}

std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// "Written", the reading mode hotkey's announcement of mode 4.
const std::string kWritten = "\xD9\x86\xD9\x88\xD8\xB4\xD8\xAA\xD8\xA7\xD8\xB1\xD9\x8A";

// The program on a display of its own without a tray (no program there owns
// the tray's selection), with a private session bus.
class DesktopTest : public ::testing::Test {
protected:
    kel::testing::ScratchDir dir {"ormandel-desktop"};
    VirtualDisplay display;
    PrivateBus bus {dir};
    ormandel::fakes::LoopbackHttpServer feed;

    void SetUp() override {
        ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
        ASSERT_FALSE(bus.Address().empty()) << "dbus-daemon did not start";
        TestApplication();
        std::filesystem::create_directories(dir.Path() / "tmp");
        chmod((dir.Path() / "tmp").c_str(), 0700);
        dir.Write("user/voices.ini", VoicesIni());
        feed.Answer(200, "<rss version=\"2.0\"><channel><item><enclosure url=\"https://kelmoro.example.invalid/k.tgz\" "
                         "version=\"3.0\"/></item></channel></rss>");
    }
    std::map<std::string, std::string> Environment() {
        return {{"KELMORO_USER_DIR", (dir.Path() / "user").string() + "/"},
                {"TMPDIR", (dir.Path() / "tmp").string() + "/"},
                {"XDG_CONFIG_HOME", (dir.Path() / "config").string()},
                {"DISPLAY", display.Name()},
                {"QT_QPA_PLATFORM", "xcb"},
                {"DBUS_SESSION_BUS_ADDRESS", bus.Address()},
                {"KELMORO_UPDATE_FEED", feed.Url()},
                {"KELMORO_ORMANDEL_TRACE", "1"}};
    }
    std::filesystem::path Ini() { return dir.Path() / "user" / "voices.ini"; }
    // Presses Enter until the message box on the screen is answered.
    bool AnswerWithEnter(Program& program) {
        const size_t answered = Count(program.Errors(), "message box answered");
        return program.Until([&] {
            if (Count(program.Errors(), "message box answered") > answered) return true;
            display.Key("Return");
            usleep(200000);
            return false;
        });
    }
    static size_t Count(const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }
};

TEST_F(DesktopTest, HotkeysAreAnnouncedThroughTheNotificationServiceAndTheFeedIsCheckedOnceAnHour) {
    NotificationService service(bus.Address());
    ASSERT_TRUE(service.Owned());
    {
        Program program({"-autostart"}, Environment());
        program.idle = [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); };
        ASSERT_TRUE(program.Started());
        ASSERT_TRUE(program.WaitFor("ormandel: window 228 hidden")) << program.Errors();
        // The date at start, then the check of the feed at start.
        ASSERT_TRUE(program.Until([&] { return !service.Calls().empty(); })) << program.Errors();
        EXPECT_EQ(service.Calls()[0].method, "Notify");
        EXPECT_EQ(service.Calls()[0].id, 0u);
        EXPECT_FALSE(service.Calls()[0].summary.empty());
        ASSERT_TRUE(program.Until([&] { return feed.Requests() == 1; }));

        // The hotkey's announcement replaces the date's; two seconds later it is taken back.
        ASSERT_EQ(display.Key("ctrl+F11"), 0);
        auto written = [&] {
            const auto& calls = service.Calls();
            return std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c.summary == kWritten; }) -
                   calls.begin();
        };
        ASSERT_TRUE(program.Until([&] { return written() < static_cast<long>(service.Calls().size()); }, 10))
            << program.Errors();
        EXPECT_EQ(service.Calls()[written()].id, 1u);
        ASSERT_TRUE(program.Until(
            [&] {
                const auto& calls = service.Calls();
                return std::any_of(calls.begin() + written(), calls.end(),
                                   [](const auto& c) { return c.method == "CloseNotification" && c.id == 1u; });
            },
            10));
        EXPECT_TRUE(FileText(Ini()).find("systemmode=4\r\n") != std::string::npos);
        EXPECT_EQ(program.Errors().find("message box"), std::string::npos) << program.Errors();
    }
    // A start within the hour does not check again.
    EXPECT_NE(FileText(dir.Path() / "user" / "Ormandel.ini").find("LastCheckTime="), std::string::npos);
    Program again({"-autostart"}, Environment());
    again.idle = [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); };
    ASSERT_TRUE(again.WaitFor("ormandel: window 228 hidden")) << again.Errors();
    again.Until([] { return false; }, 1);
    EXPECT_EQ(feed.Requests(), 1);
}

TEST_F(DesktopTest, WithoutATrayAReadOnlyFileStaysAndClosingEndsWithNothingLost) {
    Program program({}, Environment());
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(program.WaitFor("ormandel: window 228 shown")) << program.Errors();
    const std::string before = FileText(Ini());
    ASSERT_EQ(chmod(Ini().c_str(), 0444), 0);

    ASSERT_EQ(display.Key("ctrl+F11"), 0);
    ASSERT_TRUE(program.WaitFor("ormandel: message box: voices.ini cannot be written: the file is read-only"))
        << program.Errors();
    ASSERT_TRUE(AnswerWithEnter(program)) << program.Errors();
    EXPECT_EQ(FileText(Ini()), before);

    // Closed once the file may be written again: asked, saved, ended.
    ASSERT_EQ(chmod(Ini().c_str(), 0644), 0);
    ASSERT_TRUE(CloseWindow(display.Name(), "Ormandel"));
    ASSERT_TRUE(program.WaitFor("ormandel: message box: Save changes?")) << program.Errors();
    ASSERT_TRUE(AnswerWithEnter(program)) << program.Errors();
    EXPECT_EQ(program.Exit(), 0) << program.Errors();
    EXPECT_NE(FileText(Ini()).find("systemmode=4\r\n"), std::string::npos);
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
