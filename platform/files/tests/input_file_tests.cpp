#include "platform/files/input_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>

#include "testing/not_a_file.h"
#include "testing/scratch_dir.h"

namespace {

using kel::files::InputFile;
using kel::files::ReadInputFile;
using kel::files::ReadStatus;

struct Outcome {
    bool finished = false; // within the time allowed
    int status = -1;       // ReadStatus
    std::string problem;
    size_t bytes = 0;
};

// The read runs in a child, so a reader that blocks (a FIFO opened without
// O_NONBLOCK) fails the test after ten seconds instead of hanging it; a read
// that does not block takes milliseconds. before runs in the child first.
Outcome ReadInChild(const std::string& path, uint64_t bound, const std::function<void()>& before = {}) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        if (before) before();
        const InputFile file = ReadInputFile(path, bound);
        const std::string report = std::to_string(static_cast<int>(file.status)) + "\n" +
                                   std::to_string(file.bytes.size()) + "\n" + file.problem;
        (void)!::write(pipeFds[1], report.data(), report.size());
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    Outcome outcome;
    std::string report;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                std::chrono::steady_clock::now());
        pollfd p {pipeFds[0], POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        char buffer[512];
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0) {
            outcome.finished = true;
            break;
        }
        report.append(buffer, static_cast<size_t>(n));
    }
    ::close(pipeFds[0]);
    if (!outcome.finished) ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    const size_t first = report.find('\n'), second = report.find('\n', first + 1);
    if (outcome.finished && second != std::string::npos) {
        outcome.status = std::stoi(report.substr(0, first));
        outcome.bytes = std::stoul(report.substr(first + 1, second - first - 1));
        outcome.problem = report.substr(second + 1);
    }
    return outcome;
}

TEST(InputFile, WhatIsNoRegularFileIsRefusedAtOnceWithWhatItIs) {
    const kel::testing::ScratchDir dir("input-file");
    for (kel::testing::NotAFile kind : kel::testing::AllNotAFiles()) {
        SCOPED_TRACE(kel::testing::NotAFileName(kind));
        const std::filesystem::path path = dir.Path() / "voices.ini";
        ASSERT_TRUE(kel::testing::MakeNotAFile(path, kind));
        const Outcome read = ReadInChild(path.string(), kel::files::kProfileBound);
        ASSERT_TRUE(read.finished) << "the read blocked";
        EXPECT_EQ(read.status, static_cast<int>(ReadStatus::Refused));
        EXPECT_EQ(read.problem, kel::testing::NotAFileReason(kind));
        EXPECT_EQ(read.bytes, 0u);

        kel::files::InputFile why;
        const int fd = kel::files::OpenInputFile(path.string(), kel::files::kProfileBound, why);
        EXPECT_EQ(fd, -1);
        EXPECT_EQ(why.problem, kel::testing::NotAFileReason(kind));
        if (fd >= 0) ::close(fd);
    }
}

TEST(InputFile, ARegularFileIsReadUpToItsBoundAndRefusedBeyond) {
    const kel::testing::ScratchDir dir("input-file");
    const struct {
        const char* what;
        size_t size;
        uint64_t bound;
        ReadStatus status;
        std::string problem;
    } rows[] = {
        {"empty", 0, 10, ReadStatus::Read, ""},
        {"at the bound", 10, 10, ReadStatus::Read, ""},
        {"a byte over", 11, 10, ReadStatus::Refused, "it is larger than 10 bytes"},
        {"far over", 3 << 20, 1 << 20, ReadStatus::Refused, "it is larger than 1 MB"},
        {"under a bound in KB", 100, 2048, ReadStatus::Read, ""},
        {"over a bound in KB", 4096, 2048, ReadStatus::Refused, "it is larger than 2 KB"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const std::string bytes(r.size, 'x');
        dir.Write("file", bytes);
        const InputFile file = ReadInputFile((dir.Path() / "file").string(), r.bound);
        EXPECT_EQ(file.status, r.status);
        EXPECT_EQ(file.problem, r.problem);
        EXPECT_EQ(file.bytes, r.status == ReadStatus::Read ? bytes : "");
    }
}

TEST(InputFile, AMissingFileIsMissingAndTheSystemsReasonIsKept) {
    const kel::testing::ScratchDir dir("input-file");
    const InputFile missing = ReadInputFile((dir.Path() / "none").string(), 100);
    EXPECT_EQ(missing.status, ReadStatus::Missing);
    const InputFile underFile = ReadInputFile((dir.Path() / "none" / "deeper").string(), 100);
    EXPECT_EQ(underFile.status, ReadStatus::Missing);

    // Out of descriptors: the cause is said, not taken for a missing file.
    dir.Write("letters.xml", "<a/>");
    const Outcome few = ReadInChild((dir.Path() / "letters.xml").string(), 100, [] {
        // The next descriptor would be the lowest free one: none is allowed.
        const int next = ::dup(0);
        ::close(next);
        const rlimit limit {static_cast<rlim_t>(next), static_cast<rlim_t>(next)};
        ::setrlimit(RLIMIT_NOFILE, &limit);
    });
    ASSERT_TRUE(few.finished);
    EXPECT_EQ(few.status, static_cast<int>(ReadStatus::Refused));
    EXPECT_EQ(few.problem, "Too many open files");
}

TEST(InputFile, AnOpenedFileIsInBlockingModeAndClosedOnExec) {
    const kel::testing::ScratchDir dir("input-file");
    dir.Write("data", "abc");
    kel::files::InputFile why;
    const int fd = kel::files::OpenInputFile((dir.Path() / "data").string(), 100, why);
    ASSERT_GE(fd, 0) << why.problem;
    EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
    EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
    ::close(fd);
    EXPECT_EQ(kel::files::OpenInputFile((dir.Path() / "data").string(), 2, why), -1);
    EXPECT_EQ(why.problem, "it is larger than 2 bytes");
}

} // namespace
