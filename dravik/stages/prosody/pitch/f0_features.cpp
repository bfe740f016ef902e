#include <algorithm>
#include <optional>

#include "dravik/stages/prosody/phones/phone_table.h"
#include "dravik/stages/prosody/pitch/f0_prediction.h"

namespace nsDSP {
namespace {

struct Position {
    int32_t w;
    int32_t s;
};

template <typename List>
const auto* Item(const List& list, int32_t k) {
    return k >= 0 && static_cast<size_t>(k) < list.size() ? &list[static_cast<size_t>(k)] : nullptr;
}

const CSyllable& SyllableAt(const CWordList& words, Position p) {
    return words[static_cast<size_t>(p.w)].syllables[static_cast<size_t>(p.s)];
}

// The nucleus of a syllable when it is a vowel.
const CPhoneme* VowelOf(const CWord& word, const CSyllable& syllable) {
    const CPhoneme* nucleus = Item(word.phonemes, syllable.nucleus);
    return nucleus && IsVowel(*nucleus) ? nucleus : nullptr;
}

int32_t CodaLength(const CSyllable& syllable) {
    return syllable.firstPhoneme + syllable.phonemeCount - syllable.nucleus - 1;
}

int32_t SyllableCount(const CWord& word) { return static_cast<int32_t>(word.syllables.size()); }

double Share(int32_t part, int32_t total) { return total == 0 ? 0.0 : static_cast<double>(part) / total; }

// The first index of kind searched forward from the sentence's first word up
// to w, and the last searched backward from its last word down to w.
template <typename IndexOf>
std::optional<std::pair<int32_t, int32_t>> Span(const CWordList& words, const CSentence& sentence, int32_t w,
                                                IndexOf indexOf) {
    std::optional<int32_t> first, last;
    for (int32_t k = sentence.firstWord; k <= w && !first; ++k)
        if (const CWord* word = Item(words, k); word && indexOf(*word) >= 0) first = indexOf(*word);
    for (int32_t k = sentence.firstWord + sentence.wordCount - 1; k >= w && !last; --k)
        if (const CWord* word = Item(words, k); word && indexOf(*word) >= 0) last = indexOf(*word);
    if (!first || !last) return std::nullopt;
    return std::make_pair(*first, *last);
}

} // namespace

void CF0Prediction::ResetFeatures() {
    i_.fill(-1);
    r_.fill(-1.0);
    lastWord_ = -1;
}

bool CF0Prediction::ComputeFeatures(CDataTree& tree, size_t target) {
    const F0Target& t = tree.pitchTargets[target];
    const CWord* word = Item(tree.words, t.m_nWord);
    if (!word || !Item(word->syllables, t.m_nSyllable)) return false;
    const int32_t w = t.m_nWord;
    SyllableGroup(tree, w, t.m_nSyllable);
    const CWord* last = Item(tree.words, lastWord_);
    if (w != lastWord_) WordGroup(tree, w);
    if (!last || word->clause != last->clause) ClauseGroup(tree, w);
    if (!last || word->phrase != last->phrase) PhraseGroup(tree, w);
    if (!last || word->sentence != last->sentence) SentenceGroup(tree, w);
    lastWord_ = w;
    return true;
}

bool CF0Prediction::LastTargetOfSentence(const CDataTree& tree, int32_t w, int32_t s) const {
    // The sentence's own last word is mostly its final mark, which has no
    // syllable: the sentence ends where its last syllable target is.
    const CWord& word = tree.words[static_cast<size_t>(w)];
    const CSentence* sentence = SentenceOf(tree.sentences, word);
    if (!sentence) return false;
    for (int32_t k = SyllableCount(word) - 1; k > s; --k)
        if (word.syllables[static_cast<size_t>(k)].target >= 0) return false;
    for (int32_t k = w + 1; k < sentence->firstWord + sentence->wordCount; ++k) {
        const CWord* later = Item(tree.words, k);
        if (!later) break;
        for (const CSyllable& syllable : later->syllables)
            if (syllable.target >= 0) return false;
    }
    return true;
}

void CF0Prediction::SyllableGroup(CDataTree& tree, int32_t w, int32_t s) {
    const CWordList& words = tree.words;
    const CWord& word = words[static_cast<size_t>(w)];
    const CSyllable& syllable = word.syllables[static_cast<size_t>(s)];
    const int32_t n = syllable.nucleus;

    const CPhoneme* before = Item(word.phonemes, n - 1);
    if (n == 0 && !BeginsPhrase(words, w) && !words[static_cast<size_t>(w - 1)].phonemes.empty())
        before = &words[static_cast<size_t>(w - 1)].phonemes.back();
    const CPhoneme* after = Item(word.phonemes, n + 1);
    if (!after && !EndsPhrase(words, w) && !words[static_cast<size_t>(w + 1)].phonemes.empty())
        after = &words[static_cast<size_t>(w + 1)].phonemes.front();
    i_[0] = before ? before->phoneIndex : 0;
    i_[1] = before ? before->manner : 0;
    i_[2] = before ? before->place : 0;
    i_[3] = after ? after->phoneIndex : 0;
    i_[4] = after ? after->manner : 0;
    i_[5] = after ? after->place : 0;

    // P1 to P3 and N1 to N3: each step from the one before, while they succeed.
    std::array<std::optional<Position>, 3> back, ahead;
    for (auto [list, step] : {std::pair(&back, &PrevSyllableInPhrase), std::pair(&ahead, &NextSyllableInPhrase)}) {
        Position p {w, s};
        for (auto& slot : *list) {
            if (!step(words, p.s, p.w)) break;
            slot = p;
        }
    }
    auto stress = [&](const std::optional<Position>& p) { return p ? SyllableAt(words, *p).stressed : -1; };
    i_[6] = stress(back[2]);
    i_[7] = stress(back[1]);
    const CPhoneme* p1 = back[0] ? VowelOf(words[static_cast<size_t>(back[0]->w)], SyllableAt(words, *back[0]))
                                 : nullptr;
    i_[8] = p1 ? p1->manner : -1;
    i_[9] = p1 ? CodaLength(SyllableAt(words, *back[0])) : -1;
    i_[10] = stress(back[0]);

    const CPhoneme* nucleus = VowelOf(word, syllable);
    i_[11] = nucleus ? VowelIdentity(nucleus->symbol) : -1;
    i_[12] = nucleus ? nucleus->manner : -1;
    i_[13] = nucleus ? CodaLength(syllable) : -1;
    i_[14] = syllable.stressed;
    const bool lastSyllable = s == SyllableCount(word) - 1;
    i_[15] = word.tagAttributes[3] == 1 && lastSyllable ? 1 : 0;

    const CWord* n1Word = ahead[0] ? &words[static_cast<size_t>(ahead[0]->w)] : nullptr;
    const CPhoneme* n1 = n1Word ? VowelOf(*n1Word, SyllableAt(words, *ahead[0])) : nullptr;
    i_[16] = n1 ? n1->manner : -1;
    i_[17] = n1 ? CodaLength(SyllableAt(words, *ahead[0])) : -1;
    i_[18] = n1 ? SyllableAt(words, *ahead[0]).stressed : -1;
    i_[19] = n1 ? (n1Word->tagAttributes[3] == 1 && ahead[0]->s == SyllableCount(*n1Word) - 1 ? 1 : 0) : -1;
    i_[20] = stress(ahead[1]);
    i_[21] = stress(ahead[2]);

    const int32_t count = SyllableCount(word);
    if (count == 1)
        i_[22] = 6;
    else if (s == 0)
        i_[22] = 1;
    else if (lastSyllable)
        i_[22] = 5;
    else if (s == 1)
        i_[22] = 2;
    else if (s == count - 2)
        i_[22] = 4;
    else
        i_[22] = 3;

    CPPhrase* phrase = word.phrase >= 0 && static_cast<size_t>(word.phrase) < tree.phrases.size()
                           ? &tree.phrases[static_cast<size_t>(word.phrase)]
                           : nullptr;
    i_[23] = 0;
    if (phrase && w == phrase->firstWord && s == 0)
        i_[23] = 1;
    else if (phrase && w == phrase->firstWord + phrase->wordCount - 1 && lastSyllable)
        i_[23] = 2;

    const CSentence* sentence = SentenceOf(tree.sentences, word);
    i_[24] = sentence && LastTargetOfSentence(tree, w, s) ? sentence->type : -1;

    if (phrase) {
        phrase->AdvanceCursor(words, w, s);
        i_[55] = phrase->cursorWords;
        i_[56] = phrase->realWordTotal - phrase->cursorWords;
        r_[2] = Share(i_[55], phrase->realWordTotal);
        i_[57] = phrase->cursorStressed;
        i_[58] = phrase->stressedWordTotal - phrase->cursorStressed;
        r_[3] = Share(i_[57], phrase->stressedWordTotal);
    } else {
        i_[55] = i_[56] = i_[57] = i_[58] = -1;
        r_[2] = r_[3] = -1.0;
    }
}

void CF0Prediction::WordGroup(CDataTree& tree, int32_t w) {
    const CWordList& words = tree.words;
    const CWord& word = words[static_cast<size_t>(w)];
    const int32_t count = static_cast<int32_t>(words.size());
    auto at = [&](int32_t k) -> const CWord& { return words[static_cast<size_t>(k)]; };
    const bool begins = BeginsPhrase(words, w);
    const bool ends = EndsPhrase(words, w);

    i_[25] = std::min(SyllableCount(word), 6);
    i_[26] = i_[27] = -1;
    i_[28] = begins || w - 2 < 0 || EndsPhrase(words, w - 2) ? 1 : 0;
    if (i_[28] == 0) {
        i_[26] = at(w - 2).posCode;
        i_[27] = at(w - 2).posGroup;
    }
    i_[29] = i_[30] = i_[31] = -1;
    i_[32] = begins ? 1 : 0;
    if (!begins) {
        i_[29] = at(w - 1).posCode;
        i_[30] = at(w - 1).tagAttributes[0];
        i_[31] = at(w - 1).posGroup;
    }
    i_[33] = word.posCode;
    i_[34] = word.tagAttributes[0];
    i_[35] = word.posGroup;
    i_[36] = word.breakLevel;
    const bool next = w + 1 < count;
    i_[37] = i_[38] = i_[39] = -1;
    if (!ends && next) {
        i_[37] = at(w + 1).posCode;
        i_[38] = at(w + 1).tagAttributes[0];
        i_[39] = at(w + 1).posGroup;
    }
    const bool nextEnds = !next || EndsPhrase(words, w + 1);
    i_[40] = ends || nextEnds ? 1 : 0;
    i_[41] = i_[42] = -1;
    if (!ends && !nextEnds && w + 2 < count) {
        i_[41] = at(w + 2).posCode;
        i_[42] = at(w + 2).posGroup;
    }
    i_[43] = ends || nextEnds || w + 2 >= count || EndsPhrase(words, w + 2) ? 1 : 0;
    i_[44] = word.tagAttributes[3];
    i_[45] = word.tagAttributes[2];
    i_[46] = word.tagAttributes[1];
    i_[47] = word.tagAttributes[4];
    i_[48] = word.tagAttributes[5];
    i_[49] = word.tagAttributes[6];
    i_[50] = word.joinsPrevious;

    CClause* clause = word.clause >= 0 && static_cast<size_t>(word.clause) < tree.clauses.size()
                          ? &tree.clauses[static_cast<size_t>(word.clause)]
                          : nullptr;
    if (!clause) {
        i_[51] = i_[52] = i_[53] = i_[54] = -1;
        r_[0] = r_[1] = -1.0;
        return;
    }
    int32_t upTo = 0, upToSyllables = 0, upToStressed = 0, after = 0, afterSyllables = 0, afterStressed = 0;
    clause->CountUpTo(w, words, upTo, upToSyllables, upToStressed);
    clause->CountRemaining(after, afterSyllables, afterStressed);
    i_[51] = upTo;
    i_[52] = after;
    i_[53] = upToStressed;
    i_[54] = afterStressed;
    r_[0] = Share(upTo, clause->realWordTotal);
    r_[1] = Share(upToStressed, clause->stressedWordTotal);
}

void CF0Prediction::ClauseGroup(const CDataTree& tree, int32_t w) {
    const CClause* clause = Item(tree.clauses, tree.words[static_cast<size_t>(w)].clause);
    i_[59] = clause ? clause->realWordTotal : -1;
    i_[60] = clause ? clause->stressedWordTotal : -1;
    i_[61] = clause ? clause->subordinate : -1;
}

void CF0Prediction::PhraseGroup(const CDataTree& tree, int32_t w) {
    const CWord& word = tree.words[static_cast<size_t>(w)];
    const CPPhrase* phrase = Item(tree.phrases, word.phrase);
    i_[62] = phrase ? phrase->realWordTotal : -1;
    i_[63] = phrase ? phrase->stressedWordTotal : -1;
    i_[64] = i_[65] = -1;
    r_[4] = -1.0;
    const CSentence* sentence = SentenceOf(tree.sentences, word);
    if (!phrase || !sentence) return;
    const auto span = Span(tree.words, *sentence, w, [](const CWord& k) { return k.phrase; });
    if (!span) return;
    i_[64] = word.phrase - span->first + 1;
    i_[65] = span->second - word.phrase + 1;
    r_[4] = static_cast<double>(i_[64]) / (span->second - span->first + 1);
}

void CF0Prediction::SentenceGroup(const CDataTree& tree, int32_t w) {
    const CSentence* sentence = SentenceOf(tree.sentences, tree.words[static_cast<size_t>(w)]);
    i_[66] = i_[67] = -1;
    if (!sentence) return;
    if (const auto clauses = Span(tree.words, *sentence, w, [](const CWord& k) { return k.clause; }))
        i_[66] = clauses->second - clauses->first + 1;
    if (const auto phrases = Span(tree.words, *sentence, w, [](const CWord& k) { return k.phrase; }))
        i_[67] = phrases->second - phrases->first + 1;
}

void CF0Prediction::TargetFeatures(const CDataTree& tree, size_t target) {
    const F0Target& t = tree.pitchTargets[target];
    i_[68] = t.m_nType;
    i_[69] = t.m_nOnset;
    i_[70] = static_cast<int32_t>(t.m_nDuration) - t.m_nCoda - t.m_nOnset;
    i_[71] = t.m_nCoda;
    i_[72] = t.m_nDuration;
    std::fill(r_.begin() + 5, r_.end(), -1.0);
    if (target == 0) return;
    const F0Target& p = tree.pitchTargets[target - 1];
    if (p.m_nType == TargetType::kPause || p.m_nType == TargetType::kBoundary) return;
    const float d = static_cast<float>(static_cast<int32_t>(p.m_nDuration) - p.m_nCoda) / 1000.0f;
    const double deviation = settings_->f0std;
    r_[5] = d != 0.0f ? static_cast<double>(p.m_fSpan) / d : -1.0;
    r_[8] = deviation != 0.0 ? p.m_fSlope / deviation : -1.0;
    r_[10] = deviation != 0.0 ? (p.m_fValue - settings_->f0mean) / deviation : -1.0;
}

} // namespace nsDSP
