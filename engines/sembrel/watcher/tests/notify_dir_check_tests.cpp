// The watch thread over a real folder: the kinds of change it reports, how
// fast a stop ends it, and how it ends when the folder cannot be watched or
// the callback says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engines/sembrel/watcher/notify_dir_check.h"
#include "platform/text/utf.h"
#include "platform/win/debug_output.h"
#include "testing/scratch_dir.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// What the callback was given, one "kind name" line per call.
class Recorder {
public:
    static int Record(const CFileInformation& entry, int kind, void* context) {
        auto* self = static_cast<Recorder*>(context);
        if (self->during_) {
            self->during_();
            self->during_ = nullptr;
        }
        std::lock_guard lock(self->mutex_);
        self->calls_.push_back(std::to_string(kind) + " " + kel::text::WideToUtf8(entry.FileName()));
        self->changed_.notify_all();
        return self->answer_;
    }
    // Done on the watch thread inside the next report.
    void During(std::function<void()> what) { during_ = std::move(what); }
    // The calls once there are n of them, or those there are after the time
    // limit (by default far above the second or two a report takes).
    std::vector<std::string> Await(size_t n, std::chrono::milliseconds limit = 30s) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, limit, [&] { return calls_.size() >= n; });
        return calls_;
    }
    void AnswerStop() { answer_ = 1; }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> calls_;
    std::function<void()> during_;
    int answer_ = 0;
};

class Watcher : public testing::Test {
protected:
    Watcher() : dir("watch") {
        watcher.SetFolder(dir.Folder());
        watcher.SetCallback(&Recorder::Record, &recorder);
    }
    // Long enough for the watch to take its snapshot and wait again.
    static void Settle() {
        std::this_thread::sleep_for(std::chrono::milliseconds(2 * CNotifyDirCheck::kSettleMs + 150));
    }

    kel::testing::ScratchDir dir;
    Recorder recorder;
    CNotifyDirCheck watcher;
};

} // namespace

TEST_F(Watcher, ReportsAddedChangedAndRemovedFilesEachOnce) {
    dir.Write("user.dict", "1");
    ASSERT_TRUE(watcher.Start());
    EXPECT_FALSE(watcher.Start()) << "one thread per watcher";
    Settle();

    dir.Write("new.dict", "1");
    EXPECT_EQ(recorder.Await(1), (std::vector<std::string> {"2 new.dict"}));
    Settle();
    // Three writes within the settling time are one change.
    dir.Write("user.dict", "12");
    dir.Write("user.dict", "123");
    dir.Write("user.dict", "1234");
    EXPECT_EQ(recorder.Await(2).back(), "3 user.dict");
    Settle();
    std::filesystem::remove(dir.Path() / "new.dict");
    EXPECT_EQ(recorder.Await(3).back(), "1 new.dict");
    Settle();
    // A folder made while watching is watched too.
    dir.Write("sub/deep.dict", "1");
    std::vector<std::string> calls = recorder.Await(5);
    EXPECT_EQ(std::vector<std::string>(calls.begin() + 3, calls.end()),
              (std::vector<std::string> {"2 sub", "2 deep.dict"}));
    Settle();
    dir.Write("sub/deep.dict", "22");
    EXPECT_EQ(recorder.Await(6).back(), "3 deep.dict");
    Settle();
    EXPECT_EQ(recorder.Await(7, 0ms).size(), 6u) << "nothing more";
}

TEST_F(Watcher, EveryChangeOfABurstIsReportedAndNoneMadeMeanwhileIsLost) {
    dir.Write("a.dict", "1");
    dir.Write("voices.ini", "1");
    // While the first report is handled, the settings are written again.
    recorder.During([this] { dir.Write("voices.ini", "333"); });
    ASSERT_TRUE(watcher.Start());
    Settle();

    // The settings and the dictionary list saved together, and a new file.
    dir.Write("voices.ini", "22");
    dir.Write("new.dict", "1");
    dir.Write("a.dict", "22");
    // A file rewritten while the count changed is a change all the same.
    EXPECT_EQ(recorder.Await(4), (std::vector<std::string> {"3 a.dict", "2 new.dict", "3 voices.ini", "3 voices.ini"}));
    Settle();
    EXPECT_EQ(recorder.Await(5, 0ms).size(), 4u) << "each once";
}

// A stop at once takes far less than what is left of the wait it cuts; the
// best of three tries counts, so that one late wake-up on a busy machine
// does not. The same watcher is started again after each stop.
TEST_F(Watcher, StopEndsEveryWaitAtOnce) {
    const struct {
        const char* wait;
        bool armed;                   // the notification asked for, the watch waiting for a change
        const char* write;            // a file written before the stop, or none
        std::chrono::milliseconds in; // how far into the wait the stop comes
    } cases[] = {
        {"the delay before the notification is asked for", false, nullptr, 20ms},
        {"the wait for a change", true, nullptr, 20ms},
        {"the settling time after a change", true, "voices.ini", 50ms},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wait);
        Clock::duration best = Clock::duration::max();
        for (int attempt = 0; attempt < 3; ++attempt, ++round) {
            ASSERT_TRUE(watcher.Start()) << "started again after a stop";
            if (c.armed) {
                // Reported once the notification is asked for.
                const size_t before = recorder.Await(0, 0ms).size();
                dir.Write("armed" + std::to_string(round) + ".dict", "1");
                ASSERT_EQ(recorder.Await(before + 1).size(), before + 1);
            }
            const size_t reported = recorder.Await(0, 0ms).size();
            if (c.write) dir.Write(c.write, std::to_string(round));
            std::this_thread::sleep_for(c.in);
            const auto start = Clock::now();
            watcher.Stop();
            best = std::min(best, Clock::now() - start);
            EXPECT_FALSE(watcher.Running());
            EXPECT_EQ(recorder.Await(reported + 1, 0ms).size(), reported) << "nothing reported after the stop";
        }
        EXPECT_LT(best, 100ms) << std::chrono::duration<double, std::milli>(best).count() << " ms";
    }
    watcher.Stop();
}

TEST_F(Watcher, AFolderThatCannotBeWatchedEndsTheWatchWithItsErrorLine) {
    std::vector<std::wstring> lines;
    std::mutex linesLock;
    kel::win::DebugOutputSink previous = kel::win::SetDebugOutputSink([&](const std::wstring& text) {
        std::lock_guard lock(linesLock);
        lines.push_back(text);
    });
    watcher.SetFolder(dir.Folder() + L"missing/");
    ASSERT_TRUE(watcher.Start());
    watcher.Stop(); // waits for the thread, which has ended on its own
    kel::win::SetDebugOutputSink(previous);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], L"FindFirstChangeNotification Error N3\nThe system cannot find the path specified.\n"
                        L"The folder watched: " +
                            dir.Folder() + L"missing/");

    CNotifyDirCheck without;
    without.SetFolder(dir.Folder());
    EXPECT_FALSE(without.Start()) << "no callback, no watch";
    EXPECT_FALSE(without.Running());
}

TEST_F(Watcher, ANonZeroAnswerEndsTheWatch) {
    recorder.AnswerStop();
    ASSERT_TRUE(watcher.Start());
    Settle();
    dir.Write("a.dict", "1");
    ASSERT_EQ(recorder.Await(1).size(), 1u);
    Settle();
    dir.Write("b.dict", "1");
    EXPECT_EQ(recorder.Await(2, 1500ms).size(), 1u) << "the watch has ended";
    EXPECT_FALSE(watcher.Start()) << "not started again while its thread is held";
    watcher.Stop();
}

TEST_F(Watcher, AChangeMadeAsSoonAsStartReturnsIsReported) {
    dir.Write("a.dict", "1");
    ASSERT_TRUE(watcher.Start());
    dir.Write("a.dict", "22");
    dir.Write("b.dict", "1");
    EXPECT_EQ(recorder.Await(2), (std::vector<std::string> {"3 a.dict", "2 b.dict"}));
    Settle();
    EXPECT_EQ(recorder.Await(3, 0ms).size(), 2u) << "each once";
    watcher.Stop();
}
