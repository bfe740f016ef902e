#include "platform/mbrola/input_queue.h"

namespace kel::mbrola {

InputQueue::Taken InputQueue::Write(std::string_view text) {
    if (text.size() > capacity_) return Taken::NeverFits;
    if (text_.size() + text.size() > capacity_) return Taken::NoRoomNow;
    text_.append(text);
    return Taken::All;
}

int InputQueue::WriteText(const char* text, std::string& why) {
    if (!text) return 0;
    const std::string_view line(text);
    switch (Write(line)) {
    case Taken::All: return static_cast<int>(line.size());
    case Taken::NoRoomNow: return 0;
    case Taken::NeverFits: break;
    }
    why = "input of " + std::to_string(line.size()) + " characters is longer than the queue of " +
          std::to_string(capacity_);
    return -1;
}

void InputQueue::Flush() { text_.append("\n#\n"); }

std::optional<std::string> InputQueue::TakeFlushedRun() {
    size_t start = 0;
    while (start < text_.size()) {
        size_t end = text_.find('\n', start);
        if (end == std::string::npos) return std::nullopt; // an unfinished line cannot be a flush
        size_t first = text_.find_first_not_of(" \t\r", start);
        if (first < end && text_[first] == '#' &&
            (first + 1 == end || text_.find_first_not_of(" \t\r", first + 1) >= end)) {
            std::string run = text_.substr(0, end + 1);
            text_.erase(0, end + 1);
            return run;
        }
        start = end + 1;
    }
    return std::nullopt;
}

} // namespace kel::mbrola
