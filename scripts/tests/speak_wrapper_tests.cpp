// ./speak, the front door, in a small tree of its own: the real wrapper and
// set-up scripts around a CMake project whose speak and speak-setup are tiny
// programs, beside a program that speaking does not need. dpkg-query is
// reached through a stand-in that counts its calls. What a call costs is
// measured by bench/speak-wrapper, not here: a busy machine moves it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "testing/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string out, err;
};

// A speak that says which version of its source it was built from, and
// prints a help listing options as the real one does.
const char* const kSpeakSource = R"(#include <stdio.h>
#include <string.h>
#include "version.h"
int main(int argc, char** argv) {
    if (argc > 1 && strcmp(argv[1], "--help") == 0) {
        printf("speak %d help\n\n", VERSION);
        puts("  -o, --output FILE     the WAV file\n  --voice NAME          the voice\n"
             "                        continued\n  --xml                 SAPI XML\n"
             "  --list-voices         the voices\n  -h, --help            this help");
        return 0;
    }
    printf("speak %d:", VERSION);
    for (int i = 1; i < argc; ++i) printf(" %s", argv[i]);
    puts("");
    return 0;
}
)";

const char* const kProject = R"(cmake_minimum_required(VERSION 3.25)
project(Tiny LANGUAGES C)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
add_executable(speak speak.c)
add_executable(speak-setup setup.c)
add_dependencies(speak speak-setup)
# What ./check builds and speaking does not need.
add_executable(other other.c)
)";

class SpeakWrapper : public testing::Test {
protected:
    static void SetUpTestSuite() { dir_ = new kel::testing::ScratchDir("speak-wrapper"); }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }

    // A tree with the real wrapper and scripts; false when the machine lacks
    // a package of packages.txt (the wrapper would install it).
    static bool MakeTree(const fs::path& tree) {
        const fs::path source = KELMORO_SOURCE_DIR;
        fs::create_directories(tree / "scripts");
        fs::copy_file(source / "speak", tree / "speak");
        for (const char* name : {"setup.sh", "mbrola.sh", "packages.txt"})
            fs::copy_file(source / "scripts" / name, tree / "scripts" / name);
        Write(tree / "CMakeLists.txt", kProject);
        Write(tree / "speak.c", kSpeakSource);
        Write(tree / "version.h", "#define VERSION 1\n");
        Write(tree / "setup.c", "int main(void) { return 0; }\n");
        Write(tree / "other.c", "int main(void) { return 0; }\n");
        fs::create_directories(tree / "shim");
        Write(tree / "shim" / "dpkg-query",
              "#!/bin/sh\necho >> \"$(dirname \"$0\")/calls\"\nexec /usr/bin/dpkg-query \"$@\"\n");
        fs::permissions(tree / "shim" / "dpkg-query", fs::perms::owner_all, fs::perm_options::add);
        const Outcome missing = Call(
            tree, "source scripts/setup.sh; kelmoro_missing_packages; command -v npm > /dev/null || echo npm");
        return missing.status == 0 && missing.out.empty();
    }

    static void Write(const fs::path& path, const std::string& text) {
        FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_TRUE(f) << path;
        std::fputs(text.c_str(), f);
        std::fclose(f);
    }

    // command run by bash in the tree, dpkg-query through the stand-in, MBROLA
    // never installed; standard output and error apart.
    static Outcome Call(const fs::path& tree, const std::string& command) {
        const std::string err = (tree / "stderr.txt").string();
        const std::string line = "cd '" + tree.string() + "' && PATH='" + (tree / "shim").string() +
                                 "':\"$PATH\" KELMORO_NO_NONFREE=1 bash -c '" + command + "' 2> '" + err + "'";
        Outcome run;
        FILE* pipe = popen(line.c_str(), "r");
        if (!pipe) return run;
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
        const int status = pclose(pipe);
        if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
        run.err = Read(err);
        return run;
    }

    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    static size_t DpkgCalls(const fs::path& tree) {
        const std::string calls = Read(tree / "shim" / "calls");
        return static_cast<size_t>(std::count(calls.begin(), calls.end(), '\n'));
    }

    // What the wrapper says itself, without MBROLA's line on a machine without it.
    static std::string Said(const std::string& err) {
        std::string kept;
        for (size_t at = 0; at < err.size();) {
            size_t end = err.find('\n', at);
            end = end == std::string::npos ? err.size() : end + 1;
            if (err.compare(at, 6, "setup:") != 0) kept += err.substr(at, end - at);
            at = end;
        }
        return kept;
    }

    static kel::testing::ScratchDir* dir_;
};

kel::testing::ScratchDir* SpeakWrapper::dir_ = nullptr;

} // namespace

// The first call builds speak and what it needs, nothing else; later calls
// build nothing and say nothing, ask dpkg nothing until packages.txt
// changes, and still rebuild what a source change touches.
TEST_F(SpeakWrapper, BuildsOnlyWhatSpeakingNeedsOnceAndThenOnlyWhatChanged) {
    const fs::path tree = dir_->Path() / "ninja";
    if (!MakeTree(tree)) GTEST_SKIP() << "a package of packages.txt is missing; the wrapper would install it";
    const std::string args = "-o out.wav text";
    const size_t before = DpkgCalls(tree);

    const Outcome first = Call(tree, "./speak " + args);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, "speak 1: " + args + "\n");
    EXPECT_TRUE(fs::exists(tree / "build" / "bin" / "speak-setup"));
    EXPECT_FALSE(fs::exists(tree / "build" / "bin" / "other")) << "only what speaking needs";
    EXPECT_TRUE(fs::exists(tree / "build" / "build.ninja")) << "a new build folder is made for Ninja";
    // On a pipe: one line before, one after, and the build's own output only in its log.
    const std::string said = Said(first.err);
    EXPECT_TRUE(std::regex_search(said, std::regex("^speak: building the voices \\(the first time takes a few "
                                                   "minutes\\)\\.\\.\\.\nspeak: building the voices: done in "
                                                   "[0-9]+ min [0-9]+ s ")))
        << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
    EXPECT_NE(Read(tree / "build" / "build.log").find("Linking C executable bin/speak"), std::string::npos);
    EXPECT_GT(DpkgCalls(tree), before) << "the packages were looked for";

    const size_t asked = DpkgCalls(tree);
    const auto built = fs::last_write_time(tree / "build" / "bin" / "speak");
    for (int i = 0; i < 2; ++i) {
        const Outcome again = Call(tree, "./speak " + args);
        EXPECT_EQ(again.status, 0) << again.err;
        EXPECT_EQ(again.out, first.out);
        EXPECT_EQ(Said(again.err), "") << "a build with nothing to do says nothing";
    }
    EXPECT_EQ(DpkgCalls(tree), asked) << "the stamp answers for the packages";
    EXPECT_EQ(fs::last_write_time(tree / "build" / "bin" / "speak"), built) << "nothing was built again";

    Write(tree / "version.h", "#define VERSION 2\n");
    const Outcome changed = Call(tree, "./speak " + args);
    EXPECT_EQ(changed.status, 0) << changed.err;
    EXPECT_EQ(changed.out, "speak 2: " + args + "\n") << "the change is built";
    EXPECT_EQ(Said(changed.err).rfind("speak: building the voices: done in ", 0), 0u) << changed.err;

    // A changed packages.txt is looked through again.
    fs::last_write_time(tree / "scripts" / "packages.txt", fs::file_time_type::clock::now());
    EXPECT_EQ(Call(tree, "./speak " + args).status, 0);
    EXPECT_GT(DpkgCalls(tree), asked);
}

// Help, an unknown option or an option without its value answer from the
// programs as they are, while a call that speaks builds first; a build that
// fails says so with the end of its log.
TEST_F(SpeakWrapper, OptionsThatNeedNoVoiceDoNotWaitForABuild) {
    const fs::path tree = dir_->Path() / "options";
    if (!MakeTree(tree)) GTEST_SKIP() << "a package of packages.txt is missing; the wrapper would install it";
    // script gives the wrapper a terminal, where Ninja's steps are counted.
    const Outcome built = Call(tree, "script -qec \"./speak x\" /dev/null");
    ASSERT_EQ(built.status, 0) << built.out;
    EXPECT_TRUE(std::regex_search(
        built.out, std::regex("\rspeak: building the voices: [0-9]+% \\([0-9]+ of [0-9]+ steps\\)\x1b\\[K")))
        << built.out;
    // A build is due, and would fail.
    Write(tree / "version.h", "#define VERSION 2\n#error broken on purpose\n");
    const struct Row {
        const char* what;
        std::string args;
        std::string out;
    } rows[] = {
        {"--help", "--help", "speak 1 help"},
        {"-h after words", "x -h", "speak 1: x -h"},
        {"--list-voices", "--list-voices", "speak 1: --list-voices"},
        {"an unknown option", "-o a.wav --bogus x", "speak 1: -o a.wav --bogus x"},
        {"an option without its value", "x --voice", "speak 1: x --voice"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const Outcome run = Call(tree, "./speak " + r.args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out.substr(0, run.out.find('\n')), r.out);
        EXPECT_EQ(Said(run.err), "");
    }
    for (const std::string args : {"x", "--voice --xml x", "-o --help x", "- --xml"}) {
        SCOPED_TRACE(args);
        const Outcome run = Call(tree, "./speak " + args);
        EXPECT_EQ(run.status, 2) << "this one needs the build: " << run.out;
        EXPECT_NE(run.err.find("broken on purpose"), std::string::npos) << "the end of the log: " << run.err;
        EXPECT_NE(run.err.find("speak: the build failed; its log is build/build.log"), std::string::npos) << run.err;
    }
}

// A build folder made with Makefiles before keeps them and still builds what
// changed; on a terminal the build shows one line of progress that ends in
// how long it took.
TEST_F(SpeakWrapper, AMakefileBuildFolderStillWorksAndATerminalSeesProgress) {
    const fs::path tree = dir_->Path() / "make";
    if (!MakeTree(tree)) GTEST_SKIP() << "a package of packages.txt is missing; the wrapper would install it";
    ASSERT_EQ(Call(tree, "cmake -S . -B build -G \"Unix Makefiles\" > /dev/null").status, 0);
    const Outcome first = Call(tree, "script -qec \"./speak x\" /dev/null");
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.out.find("speak 1: x"), std::string::npos) << first.out;
    EXPECT_TRUE(std::regex_search(first.out, std::regex("\rspeak: building the voices: [0-9]+%\x1b\\[K"))) << first.out;
    EXPECT_TRUE(
        std::regex_search(first.out, std::regex("\r\x1b\\[Kspeak: building the voices: done in [0-9]+ min [0-9]+ s ")))
        << "the line is cleared, and what stays is how long it took: " << first.out;
    EXPECT_EQ(first.out.find("(the first time"), std::string::npos) << "a terminal sees the progress instead";
    EXPECT_FALSE(fs::exists(tree / "build" / "build.ninja"));
    EXPECT_FALSE(fs::exists(tree / "build" / "bin" / "other"));

    Write(tree / "version.h", "#define VERSION 2\n");
    const Outcome changed = Call(tree, "./speak x");
    EXPECT_EQ(changed.status, 0) << changed.err;
    EXPECT_EQ(changed.out, "speak 2: x\n");
    EXPECT_NE(Read(tree / "build" / "CMakeCache.txt").find("CMAKE_GENERATOR:INTERNAL=Unix Makefiles"),
              std::string::npos);
}
