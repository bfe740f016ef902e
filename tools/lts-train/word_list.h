#pragma once
// The training words: a hunspell/myspell word list (a count on the first
// line, then one word a line, affix flags after "/" ignored), with the words
// the model cannot learn from left out.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace LtsTraining {

enum class LeftOutReason { LatinLetter, Diacritic, TehMarbuta, OtherCharacter, Repeated };

struct WordList {
    std::vector<std::wstring> words; // in the list's order
    size_t listed = 0;
    std::map<LeftOutReason, size_t> leftOut;
};

// Throws std::runtime_error when the file cannot be read.
WordList ReadWordList(const std::string& path);

// Why a word is left out, or nothing when it is kept: Latin letters (English
// names read by espeak-ng's English rules), diacritics (espeak-ng reads a
// written mark aloud), teh marbuta, or any character outside the letter table.
std::optional<LeftOutReason> WhyLeftOut(const std::wstring& word);

const char* ReasonName(LeftOutReason reason);

} // namespace LtsTraining
