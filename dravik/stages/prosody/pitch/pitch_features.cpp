#include "dravik/stages/prosody/pitch/pitch_features.h"

namespace nsDSP {

const std::array<std::string_view, kPitchIntegerCount> kPitchIntegerNames = {
    "prev_phone",
    "prev_manner",
    "prev_place",
    "next_phone",
    "next_manner",
    "next_place",
    "p3_stress",
    "p2_stress",
    "p1_class",
    "p1_coda",
    "p1_stress",
    "syl_vowel",
    "syl_class",
    "syl_coda",
    "syl_stress",
    "attr4_last_syllable",
    "n1_class",
    "n1_coda",
    "n1_stress",
    "n1_attr4_last",
    "n2_stress",
    "n3_stress",
    "syl_place_in_word",
    "syl_place_in_phrase",
    "sentence_type",
    "word_syllables",
    "prev2_pos_code",
    "prev2_pos_group",
    "prev2_outside",
    "prev_pos_code",
    "prev_attr1",
    "prev_pos_group",
    "begins_phrase",
    "pos_code",
    "tag_attr1",
    "pos_group",
    "break_level",
    "next_pos_code",
    "next_attr1",
    "next_pos_group",
    "next_at_edge",
    "next2_pos_code",
    "next2_pos_group",
    "next2_at_edge",
    "tag_attr4",
    "tag_attr3",
    "tag_attr2",
    "tag_attr5",
    "tag_attr6",
    "tag_attr7",
    "joins_previous",
    "clause_words_so_far",
    "clause_words_after",
    "clause_stressed_so_far",
    "clause_stressed_after",
    "phrase_words_so_far",
    "phrase_words_after",
    "phrase_stressed_so_far",
    "phrase_stressed_after",
    "clause_words",
    "clause_stressed_words",
    "clause_subordinate",
    "phrase_words",
    "phrase_stressed_words",
    "phrase_number",
    "phrases_to_end",
    "sentence_clauses",
    "sentence_phrases",
    "target_type",
    "onset_ms",
    "nucleus_ms",
    "coda_ms",
    "syllable_ms",
};

const std::array<std::string_view, kPitchRealCount> kPitchRealNames = {
    "clause_word_share",
    "clause_stressed_share",
    "phrase_word_share",
    "phrase_stressed_share",
    "phrase_share",
    "prev_span",
    "span",
    "time_ms",
    "prev_slope",
    "slope",
    "prev_value",
    "value",
};

namespace {

int32_t Count(const CWordList& words) { return static_cast<int32_t>(words.size()); }
const CWord& At(const CWordList& words, int32_t w) { return words[static_cast<size_t>(w)]; }
int32_t SyllablesOf(const CWordList& words, int32_t w) { return static_cast<int32_t>(At(words, w).syllables.size()); }

} // namespace

bool EndsPhrase(const CWordList& words, int32_t w) {
    return w >= 0 && w < Count(words) && (At(words, w).breakLevel > 0 || w == Count(words) - 1);
}

bool BeginsPhrase(const CWordList& words, int32_t w) { return w == 0 || EndsPhrase(words, w - 1); }

bool PrevSyllableInPhrase(const CWordList& words, int32_t& s, int32_t& w) {
    if (s - 1 >= 0) {
        --s;
        return true;
    }
    if (s == -1 || w <= 0 || w > Count(words)) return false;
    if (EndsPhrase(words, w - 1) || SyllablesOf(words, w - 1) == 0) return false;
    --w;
    s = SyllablesOf(words, w) - 1;
    return true;
}

bool NextSyllableInPhrase(const CWordList& words, int32_t& s, int32_t& w) {
    if (w < 0 || w >= Count(words)) return false;
    if (s >= 0 && s + 1 < SyllablesOf(words, w)) {
        ++s;
        return true;
    }
    if (s == -1) return false;
    if (w == Count(words) - 1 || EndsPhrase(words, w) || SyllablesOf(words, w + 1) == 0) return false;
    ++w;
    s = 0;
    return true;
}

} // namespace nsDSP
