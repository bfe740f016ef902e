#pragma once
// The written words of CoNLL-U treebank sentences, as the text writes them: a
// word the treebank split into parts (a stem and its clitics, "38-39 ماتمش")
// is taken from its range line, and its parts are skipped.
#include <string>
#include <string_view>
#include <vector>

namespace WordFrequency {

struct SurfaceSentence {
    std::string sentId;             // the value of "# sent_id", trimmed
    std::string text;               // the value of "# text"
    std::vector<std::string> words; // written words in order, punctuation included
    std::vector<std::string> tags;  // the UPOS of each word (of its first part when split)
};

// Every sentence of a CoNLL-U text. A token line with fewer than two fields,
// or a range whose parts never come, throws std::runtime_error naming the
// source and the line.
std::vector<SurfaceSentence> ReadSurfaceSentences(std::string_view utf8, std::string_view sourceName);

// The held-out part of the treebanks, shared with the tagger and the ezafe
// model: the 32-bit FNV-1a hash of the sent_id modulo 100 is below 15.
bool IsHeldOut(std::string_view sentId);

// Arabic kaf and yeh (ك ي ى) written as the Persian letters the lexicon uses.
std::string PersianLetters(std::string_view word);

// True when the word is made of Arabic-script letters only (with ZWNJ and
// vowel marks), no digit, Latin letter or punctuation.
bool IsLetterWord(std::string_view word);

} // namespace WordFrequency
