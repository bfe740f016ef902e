#include "platform/eci/pause_edges.h"

#include <algorithm>
#include <utility>

namespace kel::eci {

PauseEdges::PauseEdges(int rate, bool opens, bool closes, AudioSink sink)
    : opening_(static_cast<size_t>(std::max(rate, 0)) * kOpeningMs / 1000),
      closing_(static_cast<size_t>(std::max(rate, 0)) * kClosingMs / 1000), opens_(opens), closes_(closes),
      sink_(std::move(sink)) {}

bool PauseEdges::Pass(const short* samples, size_t count) {
    return count == 0 || sink_(samples, static_cast<int>(count));
}

bool PauseEdges::StartUtterance(size_t openingEnd, size_t closingStart) {
    // The closing pause before this utterance lies inside the text: heard whole.
    const bool ok = Pass(held_.data(), held_.size());
    held_.clear();
    openingEnd_ = openingEnd;
    closingStart_ = std::max(closingStart, openingEnd);
    return ok;
}

bool PauseEdges::Take(const short* samples, size_t at, size_t count) {
    const size_t first = at;
    const size_t end = at + count;
    // The opening pause: the text's first loses all but its last opening_ samples.
    if (at < openingEnd_) {
        const size_t stop = std::min(end, openingEnd_);
        size_t from = at;
        if (!begun_ && opens_ && openingEnd_ > opening_) from = std::max(at, openingEnd_ - opening_);
        if (from < stop && !Pass(samples + (from - first), stop - from)) return false;
        at = stop;
    }
    // The speech.
    if (at < end && at < closingStart_) {
        const size_t stop = std::min(end, closingStart_);
        begun_ = true;
        if (!Pass(samples + (at - first), stop - at)) return false;
        at = stop;
    }
    // The closing pause, held.
    if (at < end) held_.insert(held_.end(), samples + (at - first), samples + count);
    return true;
}

bool PauseEdges::End() {
    const size_t keep = closes_ ? std::min(held_.size(), closing_) : held_.size();
    const bool ok = Pass(held_.data(), keep);
    held_.clear();
    return ok;
}

} // namespace kel::eci
