#pragma once
// The per-sentence record every stage receives: the sentence's words in text
// order. Stages read and rewrite the words; none keeps the record after it
// returns. What a stage needs beyond the words it was given when it was built.
#include <memory>
#include <vector>

#include "dravik/shared/words/word_result.h"

class CProcessText {
public:
    using WordList = std::vector<std::unique_ptr<Dravik::CWordResult>>;

    void Clear() { words.clear(); }

    WordList words;
};
