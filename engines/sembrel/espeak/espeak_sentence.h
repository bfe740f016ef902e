#pragma once
// The text eSpeak speaks for one analysed sentence: English words as plain
// text, every other word with phones as eSpeak phoneme input between "[[" and
// "]]", each followed by a blank; the phonemes of a word longer than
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
    // The last spoken fragment that had words: its state sets the sentence's
    // volume, rate and pitch. Null when no fragment had words.
    TextFragment* stateFragment = nullptr;
    // First characters of the fragments to spell out.
    std::vector<wchar_t> spelled;
    // The bookmarks and silences, in order, each with the length of the text before it.
    struct Mark {
        size_t at;
        TextFragment* fragment;
    };
    std::vector<Mark> marks;
};

// From first through last (null: to the end of the list).
EspeakSentence BuildEspeakSentence(TextFragment* first, TextFragment* last);

} // namespace sembrel
