#pragma once
// How well the tagger picks the gold tag of the corpus's held-out words with
// the shipped lexicon and model: each held-out sentence runs through
// VeskWords as the engine runs it, and the tagger's choice for every word is
// compared with the word's gold tag, once with the search (pipeline bit 2)
// and once keeping each word's most probable reading. Words the tokeniser or
// the lexicon search cut differently from the corpus are left out.
#include <cstddef>
#include <string>
#include <vector>

#include "tools/ud-convert/tagged_corpus.h"

namespace PosBuild {

struct Accuracy {
    size_t words = 0;
    size_t correct = 0;
    // Words that reached the tagger with two or more readings.
    size_t ambiguous = 0;
    size_t ambiguousCorrect = 0;

    double Rate() const { return words ? static_cast<double>(correct) / static_cast<double>(words) : 0.0; }
    double AmbiguousRate() const {
        return ambiguous ? static_cast<double>(ambiguousCorrect) / static_cast<double>(ambiguous) : 0.0;
    }
};

struct Evaluation {
    size_t goldWords = 0;
    Accuracy search;       // pipeline bit 2
    Accuracy mostProbable; // without it
};

// Throws std::runtime_error when the library does not load from settingsPath.
Evaluation EvaluateTagger(const std::wstring& settingsPath, const std::vector<UdCorpus::TaggedSentence>& sentences);

} // namespace PosBuild
