#include "ormandel/updates/update_checker.h"

#include <algorithm>
#include <limits>

#include "ormandel/dialog/gui_thread.h"
#include "ormandel/updates/appcast.h"

namespace ormandel {
namespace {

constexpr UINT_PTR kCheckTimer = 1;

UpdateOutcome::Failure FailureOf(FetchFailure failure) {
    switch (failure) {
    case FetchFailure::Timeout: return UpdateOutcome::Failure::Timeout;
    case FetchFailure::Connect: return UpdateOutcome::Failure::Connect;
    case FetchFailure::Http: return UpdateOutcome::Failure::Http;
    case FetchFailure::TooLarge: return UpdateOutcome::Failure::TooLarge;
    default: return UpdateOutcome::Failure::Transfer;
    }
}

} // namespace

UpdateOutcome JudgeFeed(const FetchResult& fetched, const std::string& programVersion) {
    UpdateOutcome outcome;
    if (fetched.failure != FetchFailure::None) {
        outcome.kind = UpdateOutcome::Kind::Failed;
        outcome.failure = FailureOf(fetched.failure);
        outcome.status = fetched.status;
        outcome.detail = fetched.detail;
        return outcome;
    }
    const AppcastRead read = ReadAppcast(fetched.body);
    if (!read.valid) {
        outcome.kind = UpdateOutcome::Kind::Failed;
        outcome.failure = UpdateOutcome::Failure::Malformed;
        outcome.detail = read.error;
        return outcome;
    }
    if (!read.newest || CompareVersions(read.newest->version, programVersion) <= 0) return outcome;
    outcome.kind = UpdateOutcome::Kind::NewVersion;
    outcome.version = read.newest->shownVersion;
    outcome.notesUrl = read.newest->notesUrl;
    outcome.downloadUrl = read.newest->downloadUrl;
    return outcome;
}

UpdateChecker::UpdateChecker(std::string version, GuiPoster& poster, CheckTimes& times,
                             std::function<std::time_t()> clock)
    : version_(std::move(version)), poster_(poster), times_(times), clock_(std::move(clock)) {}

UpdateChecker::~UpdateChecker() { Cleanup(); }

void UpdateChecker::Init() {
    running_ = true;
    if (automatic_) CheckWhenDue();
}

void UpdateChecker::CheckWhenDue() {
    const std::time_t now = clock_();
    const std::optional<std::time_t> last = times_.Last();
    // A last check in the future (a clock set back) counts as none.
    if (!last || *last > now || now - *last >= interval_)
        Check(false);
    else
        Schedule(*last + interval_ - now);
}

void UpdateChecker::CheckUpdateWithoutUi() {
    if (running_) Check(true);
}

void UpdateChecker::Check(bool asked) {
    if (checking_) {
        // The check on its way answers the user too.
        askedMeanwhile_ = askedMeanwhile_ || asked;
        return;
    }
    if (worker_.joinable()) worker_.join(); // it has posted its outcome and ended
    checking_ = true;
    askedMeanwhile_ = asked;
    const std::time_t started = clock_();
    cancel_->store(false);
    std::weak_ptr<int> alive = alive_;
    worker_ = std::thread(
        [this, alive, started, url = url_, times = fetchTimes_, version = version_, cancel = cancel_] {
            const FetchResult fetched = FetchFeed(url, times, *cancel);
            if (fetched.failure == FetchFailure::Cancelled) return;
            UpdateOutcome outcome = JudgeFeed(fetched, version);
            poster_.Post([this, alive, outcome, started] {
                if (alive.lock()) Finished(outcome, started);
            });
        });
}

void UpdateChecker::Finished(const UpdateOutcome& found, std::time_t started) {
    checking_ = false;
    UpdateOutcome outcome = found;
    outcome.asked = askedMeanwhile_;
    askedMeanwhile_ = false;
    times_.Store(started);
    if (automatic_ && running_) Schedule(interval_);
    if (handler_) handler_(outcome);
}

void UpdateChecker::Schedule(std::time_t seconds) {
    Timers* timers = GuiThread::Current().TimerService();
    if (!timers) return;
    // A timer counts milliseconds in 32 bits: a longer wait is taken in steps.
    const std::time_t most = std::numeric_limits<UINT>::max() / 1000;
    const std::time_t wait = std::clamp<std::time_t>(seconds, 1, most);
    timers->Start(this, kCheckTimer, static_cast<UINT>(wait * 1000), [this] { OnCheckTimer(); });
}

void UpdateChecker::OnCheckTimer() {
    // One check at a time: the next is scheduled when this one has ended.
    if (Timers* timers = GuiThread::Current().TimerService()) timers->Stop(this, kCheckTimer);
    if (running_) CheckWhenDue();
}

void UpdateChecker::Cleanup() {
    running_ = false;
    if (Timers* timers = GuiThread::Current().TimerService()) timers->Stop(this, kCheckTimer);
    cancel_->store(true);
    if (worker_.joinable()) worker_.join();
    // What a check posted before it ended is dropped too.
    alive_ = std::make_shared<int>(0);
    checking_ = false;
    askedMeanwhile_ = false;
}

} // namespace ormandel
