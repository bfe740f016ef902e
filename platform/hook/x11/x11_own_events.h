#pragma once
// The key events this program sent through XTest, so that the keyboard
// reader can tell them from those of the keyboard and other programs (which
// come from the same XTest device): each sent event is noted before it is
// sent and taken off when its raw event comes back. A note not taken within
// two seconds (its event never came) is dropped.
#include <chrono>
#include <deque>
#include <mutex>

namespace kel::hook::x11 {

class X11OwnEvents {
public:
    using Clock = std::chrono::steady_clock;

    void Note(unsigned keycode, bool press, Clock::time_point now = Clock::now());
    // True, and the note taken off, when the event is one of ours.
    bool Take(unsigned keycode, bool press, Clock::time_point now = Clock::now());

private:
    struct Sent {
        unsigned keycode;
        bool press;
        Clock::time_point at;
    };
    void DropOld(Clock::time_point now); // lock_ held

    std::mutex lock_;
    std::deque<Sent> sent_;
};

} // namespace kel::hook::x11
