#pragma once
// A suite of speak runs as a user makes them: one scratch folder with the
// voices registered for the whole suite, and a work folder, emptied before
// each test, that speak runs in. Suite names the suite (a class with a
// static kName) so that each has its own folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "apps/speak/tests/speak_run.h"

namespace speak_test {

template <typename Suite>
class SpeakSuite : public testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new kel::testing::ScratchDir(Suite::kName);
        setup_ = RunIn(*dir_, SPEAK_SETUP_PROGRAM);
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override {
        ASSERT_EQ(setup_.status, 0) << setup_.out;
        std::filesystem::remove_all(Work());
        std::filesystem::create_directories(Work());
    }

    static std::filesystem::path Work() { return dir_->Path() / "work"; }
    static std::string At(const std::string& name) { return "'" + (Work() / name).string() + "'"; }
    // speak run from the work folder as its current folder, after prefix
    // (variables for speak, or shell commands ending in ';').
    static ProgramRun Speak(const std::string& args, const std::string& prefix = "") {
        return RunIn(*dir_, "cd '" + Work().string() + "' && " + prefix + SPEAK_PROGRAM + " " + args);
    }

    static inline kel::testing::ScratchDir* dir_ = nullptr;
    static inline ProgramRun setup_;
};

} // namespace speak_test
