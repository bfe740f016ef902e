#pragma once
// The program's update checker: it fetches the appcast feed on a worker
// thread, at start when the last check is older than the interval and then
// once every interval (remembering the time of each check), and whenever
// the user asks; it compares the newest version offered with the program's
// and hands what it found to the outcome handler on the GUI thread. It
// never downloads or runs anything else.
#include <atomic>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "ormandel/dialog/services.h"
#include "ormandel/updates/check_times.h"
#include "ormandel/updates/feed_fetch.h"

namespace ormandel {

class UpdateChecker : public Updater {
public:
    // version: the program's; poster: the way back to the GUI thread; times:
    // where the last check's time is kept; clock: the time now. The GUI
    // thread's timers schedule the automatic checks.
    UpdateChecker(
        std::string version, GuiPoster& poster, CheckTimes& times,
        std::function<std::time_t()> clock = [] { return std::time(nullptr); });
    ~UpdateChecker() override;
    UpdateChecker(const UpdateChecker&) = delete;
    UpdateChecker& operator=(const UpdateChecker&) = delete;

    void SetAppcastUrl(const std::string& url) override { url_ = url; }
    void SetAutomaticCheckForUpdates(bool on) override { automatic_ = on; }
    void SetUpdateCheckInterval(int seconds) override { interval_ = seconds; }
    void SetOutcomeHandler(std::function<void(const UpdateOutcome&)> handler) override {
        handler_ = std::move(handler);
    }
    void Init() override;
    void CheckUpdateWithoutUi() override;
    // Stops the timer and a check on its way (which gives up within a moment).
    void Cleanup() override;

    // The time-outs of the feed's download (10 s to connect, 30 s in all
    // unless set), for tests that must not wait that long.
    void SetTimes(const FetchTimes& times) { fetchTimes_ = times; }
    bool Checking() const { return checking_; }

private:
    // An automatic check now when the last is older than the interval, else
    // one scheduled for when it will be.
    void CheckWhenDue();
    void OnCheckTimer();
    void Check(bool asked);
    void Finished(const UpdateOutcome& outcome, std::time_t started);
    // The next automatic check after the given number of seconds.
    void Schedule(std::time_t seconds);

    std::string version_;
    GuiPoster& poster_;
    CheckTimes& times_;
    std::function<std::time_t()> clock_;
    std::string url_;
    bool automatic_ = false;
    int interval_ = 3600;
    FetchTimes fetchTimes_;
    std::function<void(const UpdateOutcome&)> handler_;
    bool running_ = false;
    bool checking_ = false;
    bool askedMeanwhile_ = false;
    std::thread worker_;
    std::shared_ptr<std::atomic<bool>> cancel_ = std::make_shared<std::atomic<bool>>(false);
    // Work posted back finds the checker gone once this is reset.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// What a fetched feed means for a program of the given version.
UpdateOutcome JudgeFeed(const FetchResult& fetched, const std::string& programVersion);

} // namespace ormandel
