#pragma once
// flite opens every utterance with a pause of about 200 ms and closes it with
// another: heard as a gap around each English word inside Persian speech, and
// as a late start of every English text. A text is passed on without its
// first opening pause and its last closing pause beyond a short margin; the
// pauses inside it, between its utterances too, stay.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/eci/synthesizer.h"

namespace kel::eci {

class PauseEdges {
public:
    // rate is the synthesizer's own. opens and closes say whether the text
    // starts and ends a run of speech: only there are its edges cut.
    PauseEdges(int rate, bool opens, bool closes, AudioSink sink);

    static constexpr size_t kNone = SIZE_MAX;
    // A new utterance: where its opening pause ends and its closing pause
    // starts, in its own samples (0 and kNone when it has none). False when
    // the sink stops.
    bool StartUtterance(size_t openingEnd, size_t closingStart);
    // The current utterance's samples from its sample `at` on.
    bool Take(const short* samples, size_t at, size_t count);
    // The text's end.
    bool End();

    // What is kept of a cut pause next to speech: the start of the sound it
    // leads into, and the fading of the sound before it.
    static constexpr int kOpeningMs = 40;
    static constexpr int kClosingMs = 50;

private:
    bool Pass(const short* samples, size_t count);

    size_t opening_;
    size_t closing_;
    bool opens_;
    bool closes_;
    AudioSink sink_;
    bool begun_ = false; // something past the first opening pause has been passed
    size_t openingEnd_ = 0;
    size_t closingStart_ = kNone;
    std::vector<short> held_; // the latest closing pause, until it is known not to be the text's last
};

} // namespace kel::eci
