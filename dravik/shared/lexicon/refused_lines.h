#pragma once
// The lines a dictionary reader left out of a file, for the one message that
// names them: the first few with their reasons, some more by number, and how
// many in all, so a file in a wrong encoding costs a line of message and a
// few bytes of memory, not millions.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace LexiconService {

class RefusedLines {
public:
    static constexpr size_t kShown = 10, kNumbered = 100;

    void Add(size_t line, std::string why);
    // "dravik: the dictionary <file>: 2 lines are left out: line 1: <why>;
    // line 3: <why>" on stderr; nothing when no line was left out.
    void Report(const std::string& file) const;

private:
    size_t count_ = 0;
    std::vector<std::pair<size_t, std::string>> lines_;
};

} // namespace LexiconService
