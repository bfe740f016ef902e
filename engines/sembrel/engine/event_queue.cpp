#include "engines/sembrel/engine/event_queue.h"

namespace sembrel {

void EventQueue::Add(int32_t kind, int32_t sourcePosition, int32_t length, const wchar_t* text, double runMs) {
    Entry entry;
    entry.node.kind = kind;
    entry.node.sourcePosition = sourcePosition;
    entry.node.length = length;
    entry.node.text = text;
    entry.runMs = runMs;
    entries_.push_back(entry);
}

void EventQueue::Place(const std::function<int64_t(double)>& offsetOf, double beforeMs) {
    for (Entry& entry : entries_) {
        if (entry.placed || entry.runMs >= beforeMs) continue;
        entry.node.audioOffset = offsetOf(entry.runMs);
        entry.placed = true;
    }
}

EventNode* EventQueue::First() {
    EventNode* next = nullptr;
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (!it->placed) continue;
        it->node.next = next;
        next = &it->node;
    }
    return next;
}

void EventQueue::DropPlaced() {
    std::erase_if(entries_, [](const Entry& entry) { return entry.placed; });
}

} // namespace sembrel
