#include "dravik/stages/prosody/tree/data_tree.h"

#include <string_view>

#include "dravik/shared/script/sentence_marks.h"
#include "dravik/shared/words/language.h"
#include "dravik/stages/prosody/phones/syllabifier.h"
#include "dravik/stages/prosody/tree/default_stress.h"
#include "dravik/stages/prosody/tree/tag_features.h"

namespace nsDSP {
namespace {

// Letters that open a sentence: the categories of real words.
bool OpensSentence(const std::string& tag) {
    return std::string_view("NVAPDRSCMIY").find(tag[0]) != std::string_view::npos;
}

int32_t SubordinateOf(const std::string& tag) { return tag.rfind("CS", 0) == 0 ? 1 : 0; }

bool SentenceBoundary(const CSentence* s, int32_t i, bool first) {
    if (!s) return false;
    return first ? s->firstWord == i : s->firstWord + s->wordCount - 1 == i;
}

} // namespace

void CDataTree::Clear() {
    words.clear();
    sentences.clear();
    clauses.clear();
    phrases.clear();
    pitchTargets.clear();
}

void CDataTree::Build() {
    for (CWord& word : words)
        if (word.stressNumber == -1) word.stressNumber = DefaultStress(word);
    for (CWord& word : words) {
        if (!word.phones.empty()) Syllabify(word.syllables, word.phonemes, word.stressNumber);
        if (word.language == Dravik::kPersian && word.wideTag != L"Unknown") ApplyTagFeatures(word);
    }
    SplitSentences();
    BuildClauses();
    for (CClause& clause : clauses) CountTotals(clause);
}

void CDataTree::SplitSentences() {
    sentences.clear();
    const int32_t count = static_cast<int32_t>(words.size());
    int32_t first = -1;
    for (int32_t i = 0; i < count; ++i) {
        const CWord& word = words[static_cast<size_t>(i)];
        if (word.tag.empty()) continue;
        if (first == -1 && OpensSentence(word.tag)) first = i;
        if (word.tag != "[S]" && i != count - 1) continue;
        if (first != -1) {
            CSentence sentence;
            sentence.firstWord = first;
            sentence.wordCount = i - first + 1;
            // Marks in a row ("?!") are one mark: a question when one of them asks.
            sentence.type = Dravik::AsksAQuestion(word.text) ? 1 : 2;
            sentences.push_back(sentence);
            for (int32_t k = first; k <= i; ++k)
                words[static_cast<size_t>(k)].sentence = static_cast<int16_t>(sentences.size() - 1);
        }
        first = -1;
    }
}

void CDataTree::CloseClause(int32_t first, int32_t last, int32_t subordinate) {
    // A verb seen at the end of one sentence would close a clause of no words
    // at the start of the next; such a clause holds nothing and is not kept.
    if (last < first) return;
    CClause clause;
    clause.subordinate = subordinate;
    clause.firstWord = first;
    clause.wordCount = last - first + 1;
    clauses.push_back(clause);
    const auto index = static_cast<int16_t>(clauses.size() - 1);
    for (int32_t k = first; k <= last; ++k) words[static_cast<size_t>(k)].clause = index;
}

void CDataTree::BuildClauses() {
    clauses.clear();
    const int32_t count = static_cast<int32_t>(words.size());
    bool open = true;
    int32_t start = 0;
    int32_t subordinate = 0;
    bool verbSeen = false;
    for (int32_t i = 0; i < count; ++i) {
        const CWord& word = words[static_cast<size_t>(i)];
        if (word.tag.empty()) continue;
        // A word outside every sentence is neither a sentence's first nor its last.
        const CSentence* sentence = SentenceOf(sentences, word);
        bool openHere = false;
        if (SentenceBoundary(sentence, i, true)) {
            open = true;
            start = i;
            subordinate = SubordinateOf(word.tag);
        } else if (SentenceBoundary(sentence, i, false) || i == count - 1) {
            if (open) CloseClause(start, i, subordinate);
            open = false;
            continue;
        }
        if (word.tag[0] == 'V') {
            verbSeen = true;
            openHere = !open;
        } else if (verbSeen) {
            verbSeen = false;
            if (open) CloseClause(start, i - 1, subordinate);
            open = false;
            openHere = true;
        } else {
            openHere = !open;
        }
        if (openHere && word.language == Dravik::kPersian && word.posCode < PosCode::kFirstMarker) {
            open = true;
            start = i;
            subordinate = SubordinateOf(word.tag);
        }
    }
}

void CDataTree::ClosePhrase(int32_t first, int32_t last) {
    CPPhrase phrase;
    phrase.firstWord = first;
    phrase.wordCount = last - first + 1;
    phrases.push_back(phrase);
    const auto index = static_cast<int16_t>(phrases.size() - 1);
    for (int32_t k = first; k <= last; ++k) words[static_cast<size_t>(k)].phrase = index;
}

void CDataTree::BuildPhrases() {
    for (CWord& word : words) word.phrase = -1;
    phrases.clear();
    bool open = true;
    int32_t start = 0;
    const int32_t count = static_cast<int32_t>(words.size());
    for (int32_t i = 0; i < count; ++i) {
        const CWord& word = words[static_cast<size_t>(i)];
        if (word.phones.empty()) continue;
        if (word.breakLevel > 0) {
            ClosePhrase(open ? start : i, i);
            open = false;
        } else if (!open && word.language == Dravik::kPersian && word.posCode < PosCode::kFirstMarker) {
            open = true;
            start = i;
        }
    }
    for (CPPhrase& phrase : phrases) CountTotals(phrase);
}

template <typename Span>
void CDataTree::CountTotals(Span& span) const {
    for (int32_t k = span.firstWord; k < span.firstWord + span.wordCount; ++k) {
        const CWord& word = words[static_cast<size_t>(k)];
        if (IsRealWord(word)) {
            ++span.realWordTotal;
            span.syllableTotal = static_cast<int16_t>(span.syllableTotal + static_cast<int16_t>(word.syllables.size()));
        }
        if (word.stressNumber != -1) ++span.stressedWordTotal;
    }
}

} // namespace nsDSP
