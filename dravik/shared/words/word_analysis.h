#pragma once
#include <cstdint>
#include <string>

#include "dravik/shared/words/analysis_value.h"

namespace Dravik {

// One candidate reading of a word, or one part of a segmented word.
struct CWordAnalysis {
    CWordAnalysis() = default;
    explicit CWordAnalysis(const CAnalysisValue& v)
        : text(v.text), secondText(v.secondText), tag(v.tag), phones(v.phones), markedTag(v.markedTag), code(v.code),
          probability(v.probability) {}

    std::wstring text;
    std::wstring secondText;
    std::wstring tag;      // token class, or the label of the lexicon class code
    std::string phones;    // phone string; the output phoneme text after prosody
    std::string markedTag; // part-of-speech tag with its leading "!" / "@" marks
    int16_t code = -1;
    float probability = 0.0f;
};

} // namespace Dravik
