#include "tools/ngram/ngram_counts.h"

namespace NGram {

void CNGramCounts::AddSequence(const std::vector<std::string>& tokens, size_t contextOnly) {
    for (const std::string& t : tokens) ++tokens_[t];
    for (size_t i = contextOnly; i < tokens.size(); ++i) {
        for (size_t order = 1; order <= kMaxOrder && order <= i + 1; ++order) {
            Gram gram(tokens.begin() + static_cast<std::ptrdiff_t>(i + 1 - order),
                      tokens.begin() + static_cast<std::ptrdiff_t>(i + 1));
            ++counts_[order - 1][gram];
        }
    }
}

} // namespace NGram
