#include "dravik/stages/prosody/duration/duration_features.h"

#include <algorithm>

#include "dravik/stages/prosody/phones/phone_table.h"
#include "dravik/stages/prosody/tree/tag_features.h"

namespace nsDSP {

const std::array<std::string_view, kDurationFeatureCount> kDurationFeatureNames = {
    "phone",
    "prev2_manner",
    "prev2_place",
    "prev2_kind",
    "prev_manner",
    "prev_place",
    "prev_kind",
    "next_manner",
    "next_place",
    "next_kind",
    "next2_manner",
    "next2_place",
    "next2_kind",
    "next3_manner",
    "next3_place",
    "next3_kind",
    "place_in_word",
    "role_in_syllable",
    "after_nucleus",
    "attr4_last_syllable",
    "prev_syl_vowel",
    "prev_syl_class",
    "prev_syl_coda",
    "prev_syl_stress",
    "syl_vowel",
    "syl_class",
    "syl_coda",
    "syl_stress",
    "next_syl_vowel",
    "next_syl_class",
    "next_syl_coda",
    "next_syl_stress",
    "syl_place_in_word",
    "syl_place_in_phrase",
    "syl_place_between_marks",
    "word_syllables",
    "pos_code",
    "prev_pos_group",
    "pos_group",
    "next_pos_group",
    "tag_attr1",
    "tag_attr3",
    "tag_attr4",
    "joins_previous",
    "word_place_in_phrase",
    "phrase_syllables",
};

namespace {

// The first feature of each description.
enum : size_t {
    kPhone = 0,
    kPrev2 = 1,
    kPrev = 4,
    kNext = 7,
    kNext2 = 10,
    kNext3 = 13,
    kPlaceInWord = 16,
    kRole = 17,
    kAfterNucleus = 18,
    kAttr4Last = 19,
    kPrevSyllable = 20,
    kSyllable = 24,
    kNextSyllable = 28,
    kSyllablePlace = 32,
    kSyllableInPhrase = 33,
    kSyllableBetweenMarks = 34,
    kWordSyllables = 35,
};

bool BeginsPhrase(const CWordList& words, size_t w) { return w == 0 || words[w - 1].breakLevel > 0; }
bool EndsPhrase(const CWordList& words, size_t w) { return w + 1 == words.size() || words[w].breakLevel > 0; }

int32_t Count(const CSyllableList& syllables) { return static_cast<int32_t>(syllables.size()); }
bool IsLastSyllable(const CWord& word, int32_t y) { return y >= 0 && y == Count(word.syllables) - 1; }

// Phoneme k of word, when it has one.
const CPhoneme* PhonemeOf(const CWord& word, int64_t k) {
    if (k < 0 || k >= static_cast<int64_t>(word.phonemes.size())) return nullptr;
    return &word.phonemes[static_cast<size_t>(k)];
}

// The phoneme `back` places before phoneme j of word w, counted back into the
// previous word when w does not begin its phrase.
const CPhoneme* Before(const CWordList& words, size_t w, size_t j, int64_t back) {
    const int64_t k = static_cast<int64_t>(j) - back;
    if (k >= 0) return PhonemeOf(words[w], k);
    if (BeginsPhrase(words, w)) return nullptr;
    const CWord& previous = words[w - 1];
    return PhonemeOf(previous, static_cast<int64_t>(previous.phonemes.size()) + k);
}

// The phoneme `ahead` places after phoneme j of word w, counted on into the
// next word when w does not end its phrase.
const CPhoneme* After(const CWordList& words, size_t w, size_t j, int64_t ahead) {
    const int64_t k = static_cast<int64_t>(j) + ahead;
    const int64_t n = static_cast<int64_t>(words[w].phonemes.size());
    if (k < n) return PhonemeOf(words[w], k);
    if (EndsPhrase(words, w)) return nullptr;
    return PhonemeOf(words[w + 1], k - n);
}

} // namespace

void CDurationFeatures::Reset() {
    d_.fill(-1);
    lastWord_ = -1;
    lastSyllable_ = -1;
}

void CDurationFeatures::Describe(size_t at, const CPhoneme* p) {
    d_[at] = p ? p->manner : 0;
    d_[at + 1] = p ? p->place : 0;
    d_[at + 2] = p ? 1 + (p->voiced ? 1 : 0) + (IsVowel(*p) ? 1 : 0) : 0;
}

void CDurationFeatures::DescribeSyllable(size_t at, const CWord* word, int32_t s) {
    for (size_t k = 0; k < 4; ++k) d_[at + k] = -1;
    if (!word || s < 0 || s >= Count(word->syllables)) return;
    const CSyllable& syllable = word->syllables[static_cast<size_t>(s)];
    const CPhoneme* nucleus = PhonemeOf(*word, syllable.nucleus);
    if (!nucleus || !IsVowel(*nucleus)) return;
    d_[at] = VowelIdentity(nucleus->symbol);
    d_[at + 1] = nucleus->manner;
    d_[at + 2] = syllable.firstPhoneme + syllable.phonemeCount - syllable.nucleus - 1;
    d_[at + 3] = syllable.stressed;
}

void CDurationFeatures::Compute(const CDataTree& tree, size_t w, size_t j) {
    const CWord& word = tree.words[w];
    const int32_t y = word.phonemes[j].syllable;
    if (static_cast<int32_t>(w) != lastWord_) {
        ComputeWord(tree.words, w);
        ComputeSyllable(tree, w, y);
    } else if (y != lastSyllable_) {
        ComputeSyllable(tree, w, y);
    }
    ComputePhoneme(tree.words, w, j, y);
    lastWord_ = static_cast<int32_t>(w);
    lastSyllable_ = y;
}

void CDurationFeatures::ComputeWord(const CWordList& words, size_t w) {
    const CWord& word = words[w];
    const bool begins = BeginsPhrase(words, w);
    const bool ends = EndsPhrase(words, w);
    d_[kWordSyllables] = std::min(Count(word.syllables), 6);
    d_[36] = word.posCode;
    d_[37] = begins ? -1 : words[w - 1].posGroup;
    d_[38] = word.posGroup;
    d_[39] = ends ? -1 : words[w + 1].posGroup;
    d_[40] = word.tagAttributes[0];
    d_[41] = word.tagAttributes[2];
    d_[42] = word.tagAttributes[3];
    d_[43] = word.joinsPrevious;
    if (begins)
        d_[44] = 1;
    else if (ends)
        d_[44] = 5;
    else if (w == 1)
        d_[44] = 2; // the utterance's second word, whatever its phrase
    else if (w + 2 == words.size() || words[w + 1].breakLevel > 0)
        d_[44] = 4;
    else
        d_[44] = 3;
}

void CDurationFeatures::ComputeSyllable(const CDataTree& tree, size_t w, int32_t y) {
    const CWordList& words = tree.words;
    const CWord& word = words[w];
    const bool begins = BeginsPhrase(words, w);
    const bool ends = EndsPhrase(words, w);
    const DurationVector old = d_;

    // The previous syllable is the one described last time, and this one the
    // next of last time, unless last time had none.
    if (old[kSyllable] == -1) {
        if (y - 1 >= 0)
            DescribeSyllable(kPrevSyllable, &word, y - 1);
        else if (!begins && !words[w - 1].syllables.empty())
            DescribeSyllable(kPrevSyllable, &words[w - 1], Count(words[w - 1].syllables) - 1);
        else
            DescribeSyllable(kPrevSyllable, nullptr, -1);
    } else if (old[kNextSyllable] == -1) {
        DescribeSyllable(kPrevSyllable, nullptr, -1);
    } else {
        std::copy_n(old.begin() + kSyllable, 4, d_.begin() + kPrevSyllable);
    }
    if (old[kNextSyllable] == -1)
        DescribeSyllable(kSyllable, &word, y);
    else
        std::copy_n(old.begin() + kNextSyllable, 4, d_.begin() + kSyllable);

    if (y + 1 < Count(word.syllables))
        DescribeSyllable(kNextSyllable, &word, y + 1);
    else if (!ends && !words[w + 1].syllables.empty())
        DescribeSyllable(kNextSyllable, &words[w + 1], 0);
    else
        DescribeSyllable(kNextSyllable, nullptr, -1);

    const int32_t count = Count(word.syllables);
    if (count == 1)
        d_[kSyllablePlace] = 4;
    else if (y == 0)
        d_[kSyllablePlace] = 1;
    else if (IsLastSyllable(word, y))
        d_[kSyllablePlace] = 3;
    else
        d_[kSyllablePlace] = 2;

    if (y == 0 && begins)
        d_[kSyllableInPhrase] = 1;
    else if (IsLastSyllable(word, y) && ends)
        d_[kSyllableInPhrase] = 3;
    else
        d_[kSyllableInPhrase] = 2;

    if (y == 0 && (w == 0 || words[w - 1].posCode > PosCode::kFirstMarker))
        d_[kSyllableBetweenMarks] = 1;
    else if (IsLastSyllable(word, y) && (w + 1 == words.size() || words[w + 1].posCode >= PosCode::kComma))
        d_[kSyllableBetweenMarks] = 3;
    else
        d_[kSyllableBetweenMarks] = 2;

    d_[45] = word.phrase >= 0 && static_cast<size_t>(word.phrase) < tree.phrases.size()
                 ? tree.phrases[static_cast<size_t>(word.phrase)].syllableTotal
                 : -1;
}

void CDurationFeatures::ComputePhoneme(const CWordList& words, size_t w, size_t j, int32_t y) {
    const CWord& word = words[w];
    const DurationVector old = d_;
    d_[kPhone] = word.phonemes[j].phoneIndex;
    Describe(kPrev2, Before(words, w, j, 2));
    Describe(kPrev, Before(words, w, j, 1));
    // After a described phoneme that is no pause, what lay one and two ahead
    // of it lies one and two ahead of this one.
    if (d_[kPrev] != 0) {
        std::copy_n(old.begin() + kNext2, 6, d_.begin() + kNext);
    } else {
        Describe(kNext, After(words, w, j, 1));
        Describe(kNext2, After(words, w, j, 2));
    }
    const CPhoneme* third = After(words, w, j, 3);
    const int64_t ahead = static_cast<int64_t>(j) + 3 - static_cast<int64_t>(word.phonemes.size());
    if (!third && ahead >= 0 && !EndsPhrase(words, w) && words[w + 1].breakLevel == 0 && w + 2 < words.size())
        third = PhonemeOf(words[w + 2], 0);
    Describe(kNext3, third);

    const int64_t n = static_cast<int64_t>(word.phonemes.size());
    const int64_t at = static_cast<int64_t>(j);
    if (at == n - 2)
        d_[kPlaceInWord] = 4;
    else if (at == n - 1)
        d_[kPlaceInWord] = 5;
    else if (at == 0)
        d_[kPlaceInWord] = 1;
    else if (at == 1)
        d_[kPlaceInWord] = 2;
    else
        d_[kPlaceInWord] = 3;

    d_[kRole] = -1;
    d_[kAfterNucleus] = -1;
    if (y >= 0 && y < Count(word.syllables)) {
        const CSyllable& syllable = word.syllables[static_cast<size_t>(y)];
        const CPhoneme* nucleus = PhonemeOf(word, syllable.nucleus);
        if (nucleus && IsVowel(*nucleus)) {
            const int32_t k = static_cast<int32_t>(j);
            d_[kRole] = k < syllable.nucleus ? 1 : k == syllable.nucleus ? 2 : 3;
            if (d_[kRole] == 3) d_[kAfterNucleus] = k - syllable.nucleus;
        }
    }
    d_[kAttr4Last] = word.tagAttributes[3] == 1 && IsLastSyllable(word, y) ? 1 : 0;
}

} // namespace nsDSP
