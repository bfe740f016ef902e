#include "dravik/shared/lexicon/refused_lines.h"

#include <cstdio>

namespace LexiconService {

void RefusedLines::Add(size_t line, std::string why) {
    if (count_++ < kNumbered) lines_.emplace_back(line, count_ <= kShown ? std::move(why) : std::string());
}

void RefusedLines::Report(const std::string& file) const {
    if (count_ == 0) return;
    std::string text = "dravik: the dictionary " + file + ": " + std::to_string(count_) +
                       (count_ == 1 ? " line is" : " lines are") + " left out:";
    for (size_t i = 0; i < lines_.size() && i < kShown; ++i)
        text += (i ? "; line " : " line ") + std::to_string(lines_[i].first) + ": " + lines_[i].second;
    if (lines_.size() > kShown) {
        text += "; and lines";
        for (size_t i = kShown; i < lines_.size(); ++i)
            text += (i > kShown ? ", " : " ") + std::to_string(lines_[i].first);
        if (count_ > kNumbered) text += " and " + std::to_string(count_ - kNumbered) + " more";
    }
    std::fprintf(stderr, "%s\n", text.c_str());
}

} // namespace LexiconService
