#pragma once
// The channel's input: text waiting to be synthesised, of bounded size, taken
// all or nothing. Lines leave it when the synthesizer reads them, which
// happens only up to a flush.
#include <optional>
#include <string>
#include <string_view>

namespace kel::mbrola {

class InputQueue {
public:
    explicit InputQueue(size_t capacity) : capacity_(capacity) {}

    enum class Taken { All, NoRoomNow, NeverFits };
    Taken Write(std::string_view text);
    // A channel's write of a C string: the characters taken (all, or 0 while
    // there is no room now), or -1 with why said when it can never fit.
    int WriteText(const char* text, std::string& why);
    // A flush mark always fits, whatever the queue holds.
    void Flush();
    // The text up to and including the first flush line ("#"), removed from
    // the queue; none while there is no flush in it.
    std::optional<std::string> TakeFlushedRun();
    void Clear() { text_.clear(); }
    size_t Size() const { return text_.size(); }
    size_t Capacity() const { return capacity_; }

private:
    size_t capacity_;
    std::string text_;
};

} // namespace kel::mbrola
