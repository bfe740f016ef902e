// The start at logon: the autostart entry's text and its Exec line read back
// by the desktop-entry rules, and the tray menu's switch with its check mark.
#include <gtest/gtest.h>

#include <filesystem>

#include "ormandel/app/autostart.h"
#include "ormandel/tests/main_dialog_fixture.h"

namespace ormandel::fakes {
namespace {

// An Exec value as a desktop reads it: the string escapes first, then the
// quoting, then "%%".
std::vector<std::string> ExecArguments(const std::string& value) {
    std::string unescaped;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            const char next = value[++i];
            unescaped += next == 'n' ? '\n' : next == 't' ? '\t' : next == 'r' ? '\r' : next == 's' ? ' ' : next;
        } else {
            unescaped += value[i];
        }
    }
    std::vector<std::string> arguments;
    std::string current;
    bool quoted = false, any = false;
    for (size_t i = 0; i < unescaped.size(); ++i) {
        const char c = unescaped[i];
        if (quoted) {
            if (c == '\\' && i + 1 < unescaped.size())
                current += unescaped[++i];
            else if (c == '"')
                quoted = false;
            else
                current += c;
        } else if (c == '"') {
            quoted = any = true;
        } else if (c == ' ') {
            if (any) arguments.push_back(current);
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    if (any) arguments.push_back(current);
    for (std::string& a : arguments)
        for (size_t at = 0; (at = a.find("%%", at)) != std::string::npos; ++at) a.erase(at, 1);
    return arguments;
}

TEST(AutoStartTest, TheEntryQuotesTheProgramByTheDesktopEntryRules) {
    const std::wstring program = L"/opt/my apps/or\"mandel/ormandel";
    EXPECT_EQ(AutoStartEntryText(program), "[Desktop Entry]\nType=Application\nName=Ormandel\n"
                                           "Exec=\"/opt/my apps/or\\\\\"mandel/ormandel\" -AutoStart\n");
    const std::string awkward = "/o p/\"q\"/a\\b/$HOME/`x`/50%/tab\there/line\nbreak/ormandel";
    for (const std::string& path : {kel::text::WideToUtf8(program), awkward}) {
        std::string exec = ExecArgument(path) + " -AutoStart";
        EXPECT_EQ(exec.find('\n'), std::string::npos);
        EXPECT_EQ(ExecArguments(exec), (std::vector<std::string> {path, "-AutoStart"})) << exec;
    }
}

TEST(AutoStartTest, WrittenFoundInAnyCaseAndRemoved) {
    kel::testing::ScratchDir dir("ormandel-autostart");
    XdgAutoStart store(dir.Path() / "autostart", L"/opt/my apps/or\"mandel/ormandel");
    EXPECT_FALSE(store.Find());
    ASSERT_TRUE(store.Write());
    EXPECT_EQ(dir.Read("autostart/Kelmoro.desktop"), AutoStartEntryText(L"/opt/my apps/or\"mandel/ormandel"));
    EXPECT_TRUE(store.Find());
    EXPECT_TRUE(store.Remove());
    EXPECT_FALSE(store.Find());
    dir.Write("autostart/KELMORO.DESKTOP", "[Desktop Entry]\n");
    dir.Write("autostart/other.desktop", "[Desktop Entry]\n");
    EXPECT_TRUE(store.Find());
    EXPECT_TRUE(store.Remove());
    EXPECT_FALSE(store.Find());
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "autostart" / "other.desktop"));

    // The folder's place taken by a file: nothing can be written.
    dir.Write("blocked", "");
    XdgAutoStart blocked(dir.Path() / "blocked" / "autostart", L"/usr/bin/ormandel");
    EXPECT_FALSE(blocked.Write());
    EXPECT_FALSE(blocked.Find());
}

TEST(AutoStartTest, TheUsersFolder) {
    ScopedEnv config("XDG_CONFIG_HOME", "/c");
    EXPECT_EQ(XdgAutoStart::UserFolder(), std::filesystem::path("/c/autostart"));
    ScopedEnv relative("XDG_CONFIG_HOME", "c");
    ScopedEnv home("HOME", "/h");
    EXPECT_EQ(XdgAutoStart::UserFolder(), std::filesystem::path("/h/.config/autostart"));
}

class AutoStartDialogTest : public MainDialogTest {
protected:
    kel::testing::ScratchDir config {"ormandel-autostart-dialog"};
    std::unique_ptr<XdgAutoStart> store;

    void StartOver(const std::filesystem::path& folder) {
        TearDown();
        store = std::make_unique<XdgAutoStart>(folder, L"/usr/bin/ormandel");
        autoStart = store.get();
        Start(VoicesIni());
    }
    bool Checked() { return dialog->TrayIcon().GetLanguageMenu()->IsChecked(ids::kTrayAutoStart); }
};

TEST_F(AutoStartDialogTest, TheMenusSwitchWritesAndRemovesTheEntryAndTheMarkFollows) {
    const std::filesystem::path folder = config.Path() / "autostart";
    StartOver(folder);
    EXPECT_FALSE(dialog->AutoStartFlag());
    EXPECT_FALSE(Checked());
    Command(ids::kTrayAutoStart);
    EXPECT_TRUE(dialog->AutoStartFlag());
    EXPECT_TRUE(Checked());
    EXPECT_TRUE(std::filesystem::exists(folder / "Kelmoro.desktop"));

    // Read at the next start.
    StartOver(folder);
    EXPECT_TRUE(dialog->AutoStartFlag());
    EXPECT_TRUE(Checked());
    Command(ids::kTrayAutoStart);
    EXPECT_FALSE(dialog->AutoStartFlag());
    EXPECT_FALSE(Checked());
    EXPECT_FALSE(std::filesystem::exists(folder / "Kelmoro.desktop"));
}

TEST_F(AutoStartDialogTest, AFailedWriteLeavesTheFlagAndTheMarkOff) {
    config.Write("file", "");
    StartOver(config.Path() / "file" / "autostart");
    Command(ids::kTrayAutoStart);
    EXPECT_FALSE(dialog->AutoStartFlag());
    EXPECT_FALSE(Checked());
}

} // namespace
} // namespace ormandel::fakes
