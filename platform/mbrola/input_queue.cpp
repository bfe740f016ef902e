#include "platform/mbrola/input_queue.h"

namespace kel::mbrola {

InputQueue::Taken InputQueue::Write(std::string_view text) {
    if (text.size() > capacity_) return Taken::NeverFits;
    if (text_.size() + text.size() > capacity_) return Taken::NoRoomNow;
    text_.append(text);
    return Taken::All;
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
