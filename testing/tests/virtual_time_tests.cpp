#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "testing/virtual_time.h"

namespace kel::testing {
namespace {

class Log {
public:
    void Add(std::string line) {
        std::lock_guard<std::mutex> guard(lock_);
        lines_.push_back(std::move(line));
    }
    std::vector<std::string> Lines() {
        std::lock_guard<std::mutex> guard(lock_);
        return lines_;
    }

private:
    std::mutex lock_;
    std::vector<std::string> lines_;
};

TEST(VirtualTime, SleepersWakeInTheOrderOfTheirWakeTimesAndSeeThatTime) {
    VirtualTime time(1000);
    Log log;
    time.Start([&] {
        time.SleepMs(50);
        log.Add("a" + std::to_string(time.NowMs()));
    });
    time.Start([&] {
        time.SleepMs(20);
        log.Add("b" + std::to_string(time.NowMs()));
        time.SleepMs(20);
        log.Add("b" + std::to_string(time.NowMs()));
    });
    time.Advance(30);
    EXPECT_EQ(log.Lines(), (std::vector<std::string> {"b1020"}));
    EXPECT_EQ(time.NowMs(), 1030u);
    ASSERT_TRUE(time.RunUntilIdle());
    EXPECT_EQ(log.Lines(), (std::vector<std::string> {"b1020", "b1040", "a1050"}));
}

TEST(VirtualTime, WorkersStartedByWorkersAreWaitedForAndTheClockWraps) {
    VirtualTime time(0xFFFFFFF0u);
    Log log;
    time.Start([&] {
        time.SleepMs(10);
        time.Start([&] {
            time.SleepMs(70);
            log.Add(std::to_string(time.NowMs()));
        });
    });
    ASSERT_TRUE(time.RunUntilIdle());
    EXPECT_EQ(log.Lines(), (std::vector<std::string> {"64"})); // 0xFFFFFFF0 + 80 wrapped
}

TEST(VirtualTime, RunUntilIdleGivesUpAtItsLimit) {
    VirtualTime time;
    time.Start([&] { time.SleepMs(500); });
    EXPECT_FALSE(time.RunUntilIdle(100));
    EXPECT_TRUE(time.RunUntilIdle(1000));
}

} // namespace
} // namespace kel::testing
