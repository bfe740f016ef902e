#include "tools/ngram/backoff_model.h"

namespace NGram {

const Entry* CBackoffModel::Find(const Gram& gram) const {
    if (gram.empty() || gram.size() > CNGramCounts::kMaxOrder) return nullptr;
    const auto& table = grams[gram.size() - 1];
    const auto it = table.find(gram);
    return it == table.end() ? nullptr : &it->second;
}

double CBackoffModel::LogProb(const Gram& history, const std::string& word) const {
    if (history.empty()) {
        const Entry* unigram = Find({word});
        return unigram ? unigram->logProb : kLogZero;
    }
    Gram gram = history;
    gram.push_back(word);
    if (const Entry* e = Find(gram)) return e->logProb;
    const Gram shorter(history.begin() + 1, history.end());
    const Entry* context = Find(history);
    const double lower = LogProb(shorter, word);
    if (lower <= kLogZero) return kLogZero;
    return context ? lower + context->logBackoff : lower;
}

} // namespace NGram
