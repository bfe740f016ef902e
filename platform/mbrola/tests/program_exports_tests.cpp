// The library's C functions over the real MBROLA program: nothing of it
// stays behind when a voice is released or the process ends.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/mbrola/mbrola.h"
#include "platform/mbrola/tests/process_census.h"
#include "platform/mbrola/tests/real_mbrola.h"

namespace {

using kel::testing::ChildrenOf;

int SpeakSalam() {
    write_MBR(kel::testing::kSalam.c_str());
    flush_MBR();
    short block[2048];
    int total = 0, n;
    while ((n = read_MBR(block, 2048)) > 0) total += n;
    return n < 0 ? n : total;
}

TEST(MbrolaProgramExportsTest, CreateSpeakReleaseCyclesLeaveNoChildAndNoDescriptor) {
    SKIP_WITHOUT_REAL_MBROLA();
    const size_t descriptors = kel::testing::OpenDescriptors();
    const size_t children = ChildrenOf(getpid()).size();
    const int expected = int(kel::testing::ProgramAlone(kel::testing::kSalam)->size());
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(init_MBR(kel::testing::kMbrolaDatabase.c_str()), 0) << i;
        ASSERT_EQ(getFreq_MBR(), 16000);
        ASSERT_EQ(SpeakSalam(), expected) << i;
        ASSERT_EQ(ChildrenOf(getpid()).size(), children + 1) << i;
        close_MBR();
    }
    EXPECT_EQ(kel::testing::OpenDescriptors(), descriptors);
    EXPECT_EQ(ChildrenOf(getpid()).size(), children);
}

TEST(MbrolaProgramExportsTest, TheProgramEndsWithTheProcessThatRanIt) {
    SKIP_WITHOUT_REAL_MBROLA();
    close_MBR(); // the host below starts with no program of ours
    for (bool orderly : {true, false}) {
        SCOPED_TRACE(orderly ? "exit" : "_exit");
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        const pid_t host = fork();
        ASSERT_GE(host, 0);
        if (host == 0) {
            // A host that speaks, tells its parent which program it runs, and ends.
            close(report[0]);
            bool spoke = init_MBR(kel::testing::kMbrolaDatabase.c_str()) == 0 && SpeakSalam() > 0;
            std::vector<pid_t> programs = ChildrenOf(getpid());
            pid_t program = spoke && programs.size() == 1 ? programs.front() : 0;
            if (write(report[1], &program, sizeof program) != sizeof program) _exit(2);
            if (orderly) exit(0);
            _exit(0);
        }
        close(report[1]);
        pid_t program = 0;
        ASSERT_EQ(read(report[0], &program, sizeof program), ssize_t(sizeof program));
        close(report[0]);
        ASSERT_GT(program, 0);
        int status = 0;
        ASSERT_EQ(waitpid(host, &status, 0), host);
        // An orderly exit ends and reaps the program; a host that just dies
        // leaves it the end of its input, and it ends on its own.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        char state;
        while ((state = kel::testing::ProcessState(program)) != 0 && state != 'Z' &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (orderly)
            EXPECT_EQ(state, 0);
        else
            EXPECT_TRUE(state == 0 || state == 'Z') << state;
    }
}

} // namespace
