// The application object: the command line, the language of the windows,
// one copy per user and a second start showing the first copy's window.
#include <gtest/gtest.h>

#include <filesystem>

#include "ormandel/app/command_line.h"
#include "ormandel/app/ormandel_app.h"
#include "ormandel/main_dialog/ormandel_dlg.h"
#include "ormandel/tests/main_dialog_fixture.h"

namespace ormandel::fakes {
namespace {

TEST(CommandLineTest, OnlyTheSwitchAloneStartsHidden) {
    const struct {
        const wchar_t* line;
        bool hidden;
    } cases[] = {{L"-autostart", true},    {L"-AutoStart", true},   {L"-AUTOSTART", true}, {L"-autostart ", false},
                 {L"-autostart x", false}, {L" -autostart", false}, {L"", false},          {L"autostart", false}};
    for (const auto& c : cases) EXPECT_EQ(IsAutoStartCommandLine(c.line), c.hidden) << c.line;

    char program[] = "ormandel", a[] = "-autostart", b[] = "x", blank[] = "-autostart ";
    char* two[] = {program, a, b};
    char* trailing[] = {program, blank};
    EXPECT_EQ(CommandLineText(3, two), L"-autostart x");
    EXPECT_FALSE(IsAutoStartCommandLine(CommandLineText(2, trailing)));
}

// A platform with headless fakes.
class FakePlatform : public AppPlatform {
public:
    explicit FakePlatform(HeadlessGui& gui) : gui_(gui) {}
    bool started = false;
    void StartGui(GuiThread&) override { started = true; }
    MainDialogParts& Parts() override { return gui_.parts; }
    Updater& UpdateChecker() override { return gui_.updater; }
    ReadableWatcher& Watcher() override { return gui_.watcher; }

private:
    HeadlessGui& gui_;
};

class AppTest : public MainDialogTest {
protected:
    kel::testing::ScratchDir temp {"ormandel-temp"};
    FakePlatform platform {gui};
};

TEST_F(AppTest, LanguageIdChoosesTheMainTemplate) {
    const struct {
        const char* file;
        int32_t language;
        int mainTemplate;
    } cases[] = {{"lang_id=429", 1065, ids::kMainPersian},
                 {"lang_id=1065", 0x1065, ids::kMainEnglish}, // decimal text read as hexadecimal
                 {"", 1033, ids::kMainEnglish},
                 {"lang_id=40C", 1036, ids::kMainEnglish}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string ini = VoicesIni();
        ini.replace(ini.find("lang_id=409"), 11, c.file);
        dir.Write("voices.ini", ini);
        EXPECT_EQ(COrmandelApp::ReadLanguageId(), c.language);
        gui.host.attached.clear();
        SingleInstance instance(temp.Folder(), L"test-language");
        COrmandelApp app(instance, platform);
        EXPECT_EQ(app.InitInstance(L""), FALSE);
        ASSERT_FALSE(gui.host.attached.empty());
        EXPECT_EQ(gui.host.attached.front(), c.mainTemplate);
    }
}

TEST_F(AppTest, ASecondStartShowsTheFirstCopysHiddenWindow) {
    dir.Write("voices.ini", VoicesIni());
    SingleInstance first(temp.Folder(), L"test-instance");
    COrmandelApp app(first, platform);
    bool checked = false;
    gui.host.duringModal = [&](Dialog& dialog) {
        checked = true;
        EXPECT_FALSE(dialog.IsWindowVisible()); // "-autostart": hidden in the tray
        ASSERT_EQ(gui.watcher.watched.size(), 1u);

        // A second copy finds the first and asks it; it starts no window.
        FakePlatform secondPlatform(gui);
        SingleInstance second(temp.Folder(), L"test-instance");
        COrmandelApp secondApp(second, secondPlatform);
        EXPECT_EQ(secondApp.InitInstance(L""), FALSE);
        EXPECT_FALSE(secondPlatform.started);

        gui.watcher.Fire(first.ListenDescriptor());
        EXPECT_TRUE(dialog.IsWindowVisible());
        dialog.SetIconic(true);
        dialog.ShowWindow(SW_HIDE);
        EXPECT_TRUE(second.AskFirstToShow());
        gui.watcher.Fire(first.ListenDescriptor());
        EXPECT_TRUE(dialog.IsWindowVisible());
        EXPECT_FALSE(dialog.IsIconic()); // restored
    };
    EXPECT_EQ(app.InitInstance(L"-AutoStart"), FALSE);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(gui.watcher.watched.empty());
}

TEST(SingleInstanceTest, ALaterCopyIsTurnedAwaySilentlyUntilTheFirstListens) {
    kel::testing::ScratchDir temp("ormandel-instance");
    // A folder whose socket path is longer than a socket address holds.
    std::wstring deep = temp.Folder() + std::wstring(120, L'd') + L"/";
    std::filesystem::create_directories(kel::text::WideToUtf8(deep));
    for (const std::wstring& folder : {temp.Folder(), deep}) {
        SingleInstance first(folder, L"ORMANDEL-TEST");
        ASSERT_EQ(first.Claim(), SingleInstance::Role::First);
        SingleInstance later(folder, L"ORMANDEL-TEST");
        EXPECT_EQ(later.Claim(), SingleInstance::Role::Later);
        EXPECT_FALSE(later.AskFirstToShow());
        EXPECT_FALSE(first.TakeRequests());

        ASSERT_TRUE(first.Publish());
        EXPECT_TRUE(later.AskFirstToShow());
        EXPECT_TRUE(later.AskFirstToShow());
        EXPECT_TRUE(first.TakeRequests()); // both requests taken at once
        EXPECT_FALSE(first.TakeRequests());

        // Another program name is another program.
        SingleInstance other(folder, L"OTHER-TEST");
        EXPECT_EQ(other.Claim(), SingleInstance::Role::First);
    }
}

TEST(SingleInstanceTest, TheLockGoesWithTheFirstCopy) {
    kel::testing::ScratchDir temp("ormandel-instance");
    {
        SingleInstance first(temp.Folder(), L"ORMANDEL-TEST");
        ASSERT_EQ(first.Claim(), SingleInstance::Role::First);
        ASSERT_TRUE(first.Publish());
    }
    SingleInstance next(temp.Folder(), L"ORMANDEL-TEST");
    EXPECT_EQ(next.Claim(), SingleInstance::Role::First);
    EXPECT_FALSE(next.AskFirstToShow()); // the old socket went with it
    EXPECT_TRUE(next.Publish());
}

} // namespace
} // namespace ormandel::fakes
