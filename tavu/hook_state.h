#pragma once
// The state the hook, the chord thread and the Shift release share. Every value
// is atomic: the threads change them without a lock.
#include <atomic>
#include <cstdint>

namespace tavu {

// Modes that last from chord to chord.
struct ChordModes {
    std::atomic<int32_t> numberMode {0};
    std::atomic<int32_t> capitalNext {0};
    std::atomic<int32_t> capitalLock {0};
    std::atomic<int32_t> prefix5 {0};
    std::atomic<int32_t> prefix25 {0};
    std::atomic<int32_t> prefix56 {0};
    std::atomic<int32_t> prefix246 {0};
    std::atomic<int32_t> parenthesisOpen {0};
    std::atomic<int32_t> shiftDown {0};
    std::atomic<int32_t> shiftReleasePending {0};
};

struct HookState {
    std::atomic<uint32_t> dots {0};   // bit d-1 set while dot d is in the chord
    std::atomic<int32_t> keySeen {0}; // a dot key arrived since the chord thread last looked
    std::atomic<int32_t> chordRunning {0};
    std::atomic<int32_t> altHeld {0};       // a letter went on under Alt; its key-up goes on too
    std::atomic<int32_t> altInjected {0};   // the Alt held down now is our own, typing an Alt code
    std::atomic<uint32_t> targetWindow {0}; // the focus window that receives the typed keys
    std::atomic<uint32_t> notifyWindow {0}; // the braille program's window, taken at each dot key
    std::atomic<uint32_t> lastKeyTime {0};
    ChordModes modes;
};

} // namespace tavu
