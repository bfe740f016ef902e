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
