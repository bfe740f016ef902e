// libtavu.so as the braille program loads it: only the two install functions
// are exported, and they install into the process's desktop.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include <dlfcn.h>

#include "platform/hook/desktop.h"
#include "tavu/access_string.h"

namespace {

using InstallFn = int32_t (*)(const char*);
using UninstallFn = int32_t (*)();

class Exports : public ::testing::Test {
protected:
    void SetUp() override {
        handle_ = ::dlopen(TAVU_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr) << ::dlerror();
    }
    void TearDown() override {
        if (handle_) {
            ::dlclose(handle_);
        }
    }
    void* handle_ = nullptr;
};

TEST_F(Exports, OnlyTheTwoInstallFunctionsAreExported) {
    EXPECT_NE(::dlsym(handle_, "_InsVorqManager"), nullptr);
    EXPECT_NE(::dlsym(handle_, "_InsVorqManagerUn"), nullptr);
    EXPECT_EQ(::dlsym(handle_, "_InsVorqManager@4"), nullptr);

    FILE* pipe = ::popen("nm -D --defined-only " TAVU_LIBRARY_PATH, "r");
    ASSERT_NE(pipe, nullptr);
    std::set<std::string> names;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        std::string text(line);
        size_t last = text.find_last_of(' ');
        std::string name = text.substr(last + 1);
        name.erase(name.find_last_not_of("\r\n") + 1);
        names.insert(name);
    }
    ASSERT_EQ(::pclose(pipe), 0);
    EXPECT_EQ(names, (std::set<std::string> {"_InsVorqManager", "_InsVorqManagerUn"}));
}

TEST_F(Exports, InstallAndUninstallWorkOnTheProcessDesktop) {
    auto install = reinterpret_cast<InstallFn>(::dlsym(handle_, "_InsVorqManager"));
    auto uninstall = reinterpret_cast<UninstallFn>(::dlsym(handle_, "_InsVorqManagerUn"));
    ASSERT_TRUE(install && uninstall);
    auto& hooks = kel::hook::Desktop::System().Hooks();

    ::setenv(tavu::kAccessVariable, "exports-test", 1);
    EXPECT_EQ(install(nullptr), 0);
    EXPECT_EQ(install("wrong"), 0);
    EXPECT_EQ(hooks.LiveHooks(), 0u);
    EXPECT_EQ(install("exports-test"), 1);
    EXPECT_EQ(install("exports-test"), 1);
    EXPECT_EQ(hooks.LiveHooks(), 1u);
    EXPECT_EQ(uninstall(), 1);
    EXPECT_EQ(hooks.LiveHooks(), 0u);
    EXPECT_EQ(uninstall(), 1);

    // Unloading the library takes its hook with it.
    EXPECT_EQ(install("exports-test"), 1);
    ::dlclose(handle_);
    handle_ = nullptr;
    EXPECT_EQ(hooks.LiveHooks(), 0u);
}

} // namespace
