// Installing and removing the hook: the access string, a second install, and
// an installation that fails.
#include "tavu/tests/braille_session.h"

namespace tavu::testing {
namespace {

using namespace kel::hook;

class Install : public BrailleSession {
protected:
    Install() { library->Uninstall(); }
};

TEST_F(Install, OnlyTheConfiguredAccessStringInstallsTheHook) {
    const char* refused[] = {
        nullptr, "", "braille-test-acces", "braille-test-accesss", "Braille-test-access", "xraille-test-access"};
    for (const char* access : refused) {
        EXPECT_EQ(library->Install(access), 0) << (access ? access : "(null)");
        EXPECT_EQ(desktop.Hooks().LiveHooks(), 0u);
    }
    EXPECT_EQ(library->Install(kTestAccess), 1);
    EXPECT_EQ(desktop.Hooks().LiveHooks(), 1u);
}

TEST_F(Install, WithoutAConfiguredAccessStringNothingInstalls) {
    ::unsetenv(kAccessVariable);
    EXPECT_EQ(library->Install(kTestAccess), 0);
    EXPECT_EQ(library->Install(""), 0);
    ::setenv(kAccessVariable, "", 1);
    EXPECT_EQ(library->Install(""), 0);
    EXPECT_EQ(desktop.Hooks().LiveHooks(), 0u);
}

TEST_F(Install, InstallingTwiceKeepsOneHookAndUninstallRemovesIt) {
    EXPECT_EQ(library->Uninstall(), 1); // nothing installed yet
    EXPECT_EQ(library->Install(kTestAccess), 1);
    EXPECT_EQ(library->Install(kTestAccess), 1);
    EXPECT_EQ(desktop.Hooks().LiveHooks(), 1u);
    EXPECT_EQ(library->Uninstall(), 1);
    EXPECT_EQ(desktop.Hooks().LiveHooks(), 0u);
    EXPECT_FALSE(library->Installed());
    EXPECT_EQ(library->Uninstall(), 1);

    // With the hook gone, braille mode keeps no key.
    Start(1);
    Press('F');
    EXPECT_EQ(english.Text(), L"f");
    // Installed again, it works as before.
    EXPECT_EQ(library->Install(kTestAccess), 1);
    Chord("1");
    EXPECT_EQ(english.Text(), L"fa");
}

TEST_F(Install, ALibraryThatGoesAwayLeavesNoHookBehind) {
    EXPECT_EQ(library->Install(kTestAccess), 1);
    library.reset();
    EXPECT_EQ(desktop.Hooks().LiveHooks(), 0u);
}

class RefusingChain : public HookChain {
public:
    HookHandle Install(HookProc) override { return 0; }
    bool Remove(HookHandle) override { return false; }
};

TEST_F(Install, AFailedInstallationIsReported) {
    RefusingChain chain;
    TavuLibrary refused(TavuPlatform {chain, desktop, time, time, BlockName()});
    EXPECT_EQ(refused.Install(kTestAccess), 0);
    EXPECT_FALSE(refused.Installed());
    EXPECT_EQ(refused.Uninstall(), 1);
}

} // namespace
} // namespace tavu::testing
