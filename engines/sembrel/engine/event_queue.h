#pragma once
// Word-boundary and bookmark events waiting for the audio block they belong
// to. An event is added when its word is queued for MBROLA, with the length
// of speech queued before it in the run (in milliseconds at the normal
// rate); it is placed in the output stream once the run is written out and
// its time ratio is final, and handed to SAPI once, with the first audio that
// follows.
#include <cstdint>
#include <deque>
#include <functional>

#include "engines/sembrel/engine/event_node.h"

namespace sembrel {

class EventQueue {
public:
    void Add(int32_t kind, int32_t sourcePosition, int32_t length, const wchar_t* text, double runMs);
    // Gives every event not placed yet its byte offset, from its place in the
    // run. Events at or after beforeMs stay unplaced: MBROLA's exact length is
    // known only once the run is read, and an event at the run's end must not
    // point past the audio.
    void Place(const std::function<int64_t(double runMs)>& offsetOf, double beforeMs = 1e300);
    // The placed events in the order they were added, linked; null when there are none.
    EventNode* First();
    bool Empty() const { return entries_.empty(); }
    size_t Size() const { return entries_.size(); }
    void Clear() { entries_.clear(); }
    // Forgets the events that were placed (handed on); the others wait.
    void DropPlaced();

private:
    struct Entry {
        EventNode node;
        double runMs = 0;
        bool placed = false;
    };
    std::deque<Entry> entries_;
};

} // namespace sembrel
