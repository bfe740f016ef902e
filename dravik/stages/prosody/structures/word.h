#pragma once
// One word as the prosody sees it: its phones cut into phonemes and
// syllables, its part-of-speech tag and features, the break after it and the
// sentence, clause and phrase it belongs to. Lives for one prosody run.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "dravik/shared/words/language.h"
#include "dravik/stages/prosody/structures/phoneme.h"
#include "dravik/stages/prosody/structures/syllable.h"

namespace nsDSP {

class CWord {
public:
    CWord() = default;
    CWord(const CWord&) = default;
    CWord(CWord&&) = default;
    CWord& operator=(const CWord&) = default;
    CWord& operator=(CWord&&) = default;
    virtual ~CWord() = default;

    std::wstring text;
    std::string tag;      // marked tag without its leading mark
    std::wstring wideTag; // second text of the first reading
    std::string phones;   // phone string of the first reading
    int16_t language = Dravik::kPersian;
    int32_t sourceOffset = -1; // where the word starts in the caller's text
    CPhonemeList phonemes;
    CSyllableList syllables;
    int32_t stressNumber = -1; // 1-based stressed syllable; -1 none
    uint8_t joinsPrevious = 0;
    int16_t breakLevel = -1; // above 0: a pause follows the word
    int16_t posCode = -1;
    int16_t posGroup = -1;
    std::array<int16_t, 7> tagAttributes = {-1, -1, -1, -1, -1, -1, -1};
    int16_t sentence = -1;
    int16_t clause = -1;
    int16_t phrase = -1;
};

class CWordList : public std::vector<CWord> {
public:
    using std::vector<CWord>::vector;
    CWordList() = default;
    CWordList(const CWordList&) = default;
    CWordList(CWordList&&) = default;
    CWordList& operator=(const CWordList&) = default;
    CWordList& operator=(CWordList&&) = default;
    virtual ~CWordList() = default;
};

} // namespace nsDSP
