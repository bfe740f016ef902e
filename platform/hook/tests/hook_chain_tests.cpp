#include <gtest/gtest.h>

#include <vector>

#include "platform/hook/hook_chain.h"

namespace kel::hook {
namespace {

TEST(HookChain, NewestHookRunsFirstAndASwallowStopsTheChain) {
    LocalHookChain chain;
    std::vector<int> calls;
    HookHandle older = chain.Install([&](int, const KeyEvent&) {
        calls.push_back(1);
        return HookVerdict::Pass;
    });
    HookHandle newer = chain.Install([&](int, const KeyEvent& e) {
        calls.push_back(2);
        return e.vk == 'A' ? HookVerdict::Swallow : HookVerdict::Pass;
    });
    ASSERT_NE(older, 0u);
    ASSERT_NE(newer, older);

    EXPECT_EQ(chain.Dispatch({'B'}), HookVerdict::Pass);
    EXPECT_EQ(calls, (std::vector<int> {2, 1}));
    calls.clear();
    EXPECT_EQ(chain.Dispatch({'A'}), HookVerdict::Swallow);
    EXPECT_EQ(calls, (std::vector<int> {2}));
}

TEST(HookChain, RemoveTakesOutOnlyThatHookAndRefusesUnknownHandles) {
    LocalHookChain chain;
    EXPECT_EQ(chain.Install(nullptr), 0u);
    HookHandle a = chain.Install([](int, const KeyEvent&) { return HookVerdict::Swallow; });
    HookHandle b = chain.Install([](int, const KeyEvent&) { return HookVerdict::Pass; });
    EXPECT_EQ(chain.LiveHooks(), 2u);
    EXPECT_TRUE(chain.Remove(a));
    EXPECT_FALSE(chain.Remove(a));
    EXPECT_FALSE(chain.Remove(0));
    EXPECT_EQ(chain.LiveHooks(), 1u);
    EXPECT_EQ(chain.Dispatch({'A'}), HookVerdict::Pass);
    EXPECT_TRUE(chain.Remove(b));
    EXPECT_EQ(chain.LiveHooks(), 0u);
}

TEST(HookChain, AHookMayRemoveItselfWhileItRuns) {
    LocalHookChain chain;
    HookHandle self = 0;
    self = chain.Install([&](int, const KeyEvent&) {
        chain.Remove(self);
        return HookVerdict::Swallow;
    });
    EXPECT_EQ(chain.Dispatch({'A'}), HookVerdict::Swallow);
    EXPECT_EQ(chain.Dispatch({'A'}), HookVerdict::Pass);
}

} // namespace
} // namespace kel::hook
