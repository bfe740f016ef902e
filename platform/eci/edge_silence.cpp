#include "platform/eci/edge_silence.h"

#include <algorithm>
#include <cmath>

namespace kel::eci {

EdgeSilence::EdgeSilence(int rate)
    : lead_(static_cast<size_t>(std::max(rate, 0)) * kLeadMs / 1000),
      trail_(static_cast<size_t>(std::max(rate, 0)) * kTrailMs / 1000) {}

void EdgeSilence::StartRun() {
    heard_ = false;
    quiet_.clear();
}

void EdgeSilence::Take(const float* samples, size_t count, std::vector<float>& out) {
    size_t i = 0;
    while (i < count) {
        // The quiet stretch from here, then the sound that ends it (if any).
        size_t sound = i;
        while (sound < count && std::fabs(samples[sound]) < kFloor) ++sound;
        quiet_.insert(quiet_.end(), samples + i, samples + sound);
        if (sound == count) break;
        const size_t keep = heard_ ? quiet_.size() : std::min(quiet_.size(), lead_);
        out.insert(out.end(), quiet_.end() - static_cast<std::ptrdiff_t>(keep), quiet_.end());
        quiet_.clear();
        heard_ = true;
        size_t end = sound;
        while (end < count && std::fabs(samples[end]) >= kFloor) ++end;
        out.insert(out.end(), samples + sound, samples + end);
        i = end;
    }
    // Before the first sound no more than this is ever kept.
    if (!heard_ && quiet_.size() > 2 * (lead_ + trail_) + 4096)
        quiet_.erase(quiet_.begin(), quiet_.end() - static_cast<std::ptrdiff_t>(lead_ + trail_));
}

void EdgeSilence::EndRun(std::vector<float>& out) {
    if (heard_) {
        const size_t keep = std::min(quiet_.size(), trail_);
        out.insert(out.end(), quiet_.begin(), quiet_.begin() + static_cast<std::ptrdiff_t>(keep));
    } else {
        // A run with no sound at all is heard as a short quiet, not as nothing.
        const size_t keep = std::min(quiet_.size(), lead_ + trail_);
        out.insert(out.end(), quiet_.end() - static_cast<std::ptrdiff_t>(keep), quiet_.end());
    }
    quiet_.clear();
}

} // namespace kel::eci
