#pragma once
// The text eSpeak speaks for one analysed sentence: English words as plain
// text, every other word with phones as eSpeak phoneme input between "[[" and
// "]]", each followed by a blank, and a punctuation mark the analysis left
// silent as the mark eSpeak pauses at (a comma for a comma, colon or
// semicolon; the sentence's own end mark); the phonemes of a word longer than
// kLongestPhonemeWord characters are cut between phonemes into several such
// groups, since eSpeak overruns its buffers on long phoneme words. Letters to
// be spelled out are collected on the side, in order; the engine speaks them
// before the sentence. English is the word nodes' language id
// kel::win::kLanguageEnglish.
#include <string>
#include <vector>

#include "dravik/dravik.h"

namespace sembrel {

constexpr size_t kLongestPhonemeWord = 100;

struct EspeakSentence {
    std::wstring text;
    // First characters of the fragments to spell out.
    std::vector<wchar_t> spelled;
    // A fragment at a place in the text, the length of the text before it.
    struct Mark {
        size_t at;
        TextFragment* fragment;
    };
    // The bookmarks and silences, in order.
    std::vector<Mark> marks;
    // The fragments that had words, each at the place its text begins: the
    // text from there on is spoken with that fragment's volume, rate and pitch.
    std::vector<Mark> voicings;
};

// From first through last (null: to the end of the list).
EspeakSentence BuildEspeakSentence(TextFragment* first, TextFragment* last);

} // namespace sembrel
