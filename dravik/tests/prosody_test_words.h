#pragma once
// Word results built by hand for the prosody tests, as the lexicon would
// leave them: text, marked tag, phone string, language.
#include <memory>
#include <string>
#include <vector>

#include "dravik/shared/pipeline/process_text.h"

namespace prosody_test {

struct Word {
    std::wstring text;
    std::string marked;
    std::string phones;
    int16_t language = 1065;
};

inline CProcessText::WordList MakeWords(const std::vector<Word>& words) {
    CProcessText::WordList out;
    int32_t offset = 0;
    for (const Word& w : words) {
        auto result = std::make_unique<Dravik::CWordResult>(w.text, 0, offset, w.language);
        Dravik::CAnalysisValue v;
        v.text = w.text;
        v.tag = L"!";
        v.phones = w.phones;
        v.markedTag = w.marked;
        result->AddGroup(v);
        out.push_back(std::move(result));
        offset += static_cast<int32_t>(w.text.size()) + 1;
    }
    return out;
}

// The first reading's phones of every word, "-" for a word without a reading.
inline std::vector<std::string> PhonesOf(const CProcessText::WordList& words) {
    std::vector<std::string> out;
    for (const auto& w : words) out.push_back(w->HasFirstAnalysis() ? w->GetFirstPhones() : "-");
    return out;
}

// "name duration 1 pitch 100 pitch " and its line break.
inline std::string Flat(const std::string& name, int duration, int pitch = 120) {
    return name + " " + std::to_string(duration) + " 1 " + std::to_string(pitch) + " 100 " + std::to_string(pitch) +
           " \r\n";
}

} // namespace prosody_test
