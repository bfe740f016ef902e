#pragma once
// Where a run of phone lines stands while MBROLA speaks it, so that when the
// MBROLA program dies or stops in the middle a new one speaks the rest: from
// the first piece (a word's lines, or a part of a long word's) whose audio
// was not read whole, with the part of that piece already handed on left
// out. A piece's place in the run is its length at the normal rate times the
// time ratio, as MBROLA times it; MBROLA's own lengths differ from that by a
// few samples a phone.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace sembrel {

class MbrolaResume {
public:
    // A run just written out: its pieces in order, and the voice-rate samples
    // a millisecond at the normal rate takes in it.
    void Start(std::vector<std::string_view> pieces, double samplesPerMs);
    // Of n samples just read, how many lead the block and were heard before
    // the failure; all n count as read.
    int64_t Heard(int64_t n);
    // MBROLA failed: the pieces to write again (empty when all was read), or
    // none when it failed again before a single piece was read whole.
    std::optional<std::vector<std::string_view>> Failed();

private:
    std::vector<std::string_view> pieces_;
    std::vector<int64_t> ends_; // each piece's end, in samples from the run's start
    double samplesPerMs_ = 0;
    int64_t read_ = 0;   // samples read in this run
    int64_t heard_ = 0;  // samples at the start of this run heard before
    bool again_ = false; // this run speaks what a failed run left
};

} // namespace sembrel
