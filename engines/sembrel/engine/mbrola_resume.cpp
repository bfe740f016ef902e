#include "engines/sembrel/engine/mbrola_resume.h"

#include <algorithm>
#include <cmath>

#include "engines/sembrel/engine/phone_line_duration.h"

namespace sembrel {

void MbrolaResume::Start(std::vector<std::string_view> pieces, double samplesPerMs) {
    pieces_ = std::move(pieces);
    samplesPerMs_ = samplesPerMs;
    ends_.clear();
    double ms = 0;
    for (std::string_view piece : pieces_) {
        ms += PhoneLinesDurationMs(piece);
        ends_.push_back(std::llround(ms * samplesPerMs_));
    }
    read_ = 0;
    heard_ = 0;
    again_ = false;
}

int64_t MbrolaResume::Heard(int64_t n) {
    const int64_t dropped = std::clamp<int64_t>(heard_ - read_, 0, n);
    read_ += n;
    return dropped;
}

std::optional<std::vector<std::string_view>> MbrolaResume::Failed() {
    const size_t first = static_cast<size_t>(std::upper_bound(ends_.begin(), ends_.end(), read_) - ends_.begin());
    // The piece that failed before is the one that fails again.
    if (again_ && first == 0) return std::nullopt;
    const int64_t heard = read_ - (first > 0 ? ends_[first - 1] : 0);
    std::vector<std::string_view> rest(pieces_.begin() + static_cast<std::ptrdiff_t>(first), pieces_.end());
    Start(rest, samplesPerMs_);
    heard_ = heard;
    again_ = true;
    return rest;
}

} // namespace sembrel
