#pragma once
// A test client of the ECI library: an instance with an output buffer and a
// callback that records what arrives.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/eci/eci.h"

namespace kel::eci::testing {

struct Event {
    int message;
    long lParam;
};

class EciClient {
public:
    static constexpr int kBufferSize = 1024;

    EciClient() : hand(eciNew()) {
        if (!hand) return;
        eciRegisterCallback(hand, OnEci, this);
        eciSetOutputBuffer(hand, kBufferSize, buffer);
    }
    ~EciClient() {
        if (hand) eciDelete(hand);
    }

    // Adds, synthesises and waits; true when eciSynchronize succeeded.
    bool Speak(const std::string& text) {
        eciAddText(hand, text.c_str());
        return eciSynthesize(hand) == ECI_TRUE && eciSynchronize(hand) == ECI_TRUE;
    }

    int Waveforms() const {
        return static_cast<int>(std::count_if(events.begin(), events.end(),
                                              [](const Event& e) { return e.message == ECI_MSG_WAVEFORM_BUFFER; }));
    }
    int Peak() const {
        int peak = 0;
        for (short s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        return peak;
    }
    void Clear() {
        events.clear();
        samples.clear();
    }

    ECIHand hand;
    short buffer[kBufferSize] = {};
    std::vector<Event> events;
    std::vector<short> samples;
    int abortAtWaveform = 0;                  // answer abort at this waveform message; 0 never
    std::atomic<bool>* calledAfter = nullptr; // set when a callback comes while *watch is true
    std::atomic<bool>* watch = nullptr;
    std::atomic<bool>* firstBuffer = nullptr; // set at the first waveform message

private:
    static int OnEci(ECIHand, int message, long lParam, void* data) {
        auto* self = static_cast<EciClient*>(data);
        if (self->watch && self->watch->load() && self->calledAfter) self->calledAfter->store(true);
        self->events.push_back({message, lParam});
        if (message == ECI_MSG_WAVEFORM_BUFFER) {
            self->samples.insert(self->samples.end(), self->buffer, self->buffer + lParam);
            if (self->firstBuffer) self->firstBuffer->store(true);
            if (self->Waveforms() == self->abortAtWaveform) return ECI_DATA_ABORT;
        }
        return ECI_DATA_PROCESSED;
    }
};

} // namespace kel::eci::testing
