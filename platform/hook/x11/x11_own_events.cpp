#include "platform/hook/x11/x11_own_events.h"

namespace kel::hook::x11 {

void X11OwnEvents::DropOld(Clock::time_point now) {
    while (!sent_.empty() && now - sent_.front().at > std::chrono::seconds(2)) {
        sent_.pop_front();
    }
}

void X11OwnEvents::Note(unsigned keycode, bool press, Clock::time_point now) {
    std::lock_guard<std::mutex> guard(lock_);
    DropOld(now);
    sent_.push_back({keycode, press, now});
}

bool X11OwnEvents::Take(unsigned keycode, bool press, Clock::time_point now) {
    std::lock_guard<std::mutex> guard(lock_);
    DropOld(now);
    for (auto it = sent_.begin(); it != sent_.end(); ++it) {
        if (it->keycode == keycode && it->press == press) {
            sent_.erase(it);
            return true;
        }
    }
    return false;
}

} // namespace kel::hook::x11
