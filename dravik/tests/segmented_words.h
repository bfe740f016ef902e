#pragma once
// Words with segmentations built by hand, as the lexicon search leaves them:
// each group one way of cutting the word into lexicon morphemes, each
// morpheme with its class code, marked tag, phones and probability.
#include <memory>
#include <string>
#include <vector>

#include "dravik/shared/pipeline/process_text.h"

namespace segmented_test {

struct Morpheme {
    Morpheme(std::wstring text, int16_t code = 1, std::string marked = "", std::string phones = "",
             float probability = -1.0f, std::wstring tag = L"L", std::wstring secondText = L"")
        : text(std::move(text)), code(code), marked(std::move(marked)), phones(std::move(phones)),
          probability(probability), tag(std::move(tag)), secondText(std::move(secondText)) {}

    std::wstring text;
    int16_t code;
    std::string marked;
    std::string phones;
    float probability;
    std::wstring tag; // the code's label; "!" unanalysed, "$" punctuation
    std::wstring secondText;
};

using Group = std::vector<Morpheme>;

inline std::unique_ptr<Dravik::CWordResult> MakeWord(const std::wstring& text, const std::vector<Group>& groups,
                                                     int16_t language = 1065, int32_t offset = 0) {
    auto word = std::make_unique<Dravik::CWordResult>(text, 0, offset, language);
    for (size_t g = 0; g < groups.size(); ++g)
        for (const Morpheme& m : groups[g]) {
            Dravik::CAnalysisValue v;
            v.text = m.text;
            v.tag = m.tag;
            v.code = m.code;
            v.phones = m.phones;
            v.markedTag = m.marked;
            v.secondText = m.secondText;
            v.probability = m.probability;
            word->AddAnalysis(g, v);
        }
    return word;
}

// A word of one reading: its text, tag, marked tag and phones.
inline std::unique_ptr<Dravik::CWordResult> Single(const std::wstring& text, const std::string& marked,
                                                   std::wstring tag = L"L", std::string phones = "",
                                                   int16_t language = 1065) {
    return MakeWord(text, {{{text, tag == L"!" ? int16_t(-1) : int16_t(1), marked, phones, -1.0f, tag}}}, language);
}

inline std::unique_ptr<Dravik::CWordResult> Punctuation(const std::wstring& text) {
    return MakeWord(text, {{{text, -1, "", "", 0.0f, L"$"}}});
}

// A sentence of words.
struct Sentence {
    Sentence() = default;
    template <typename... W>
    explicit Sentence(W&&... words) {
        (text.words.push_back(std::forward<W>(words)), ...);
    }
    Dravik::CWordResult& operator[](size_t i) { return *text.words.at(i); }
    size_t size() const { return text.words.size(); }

    CProcessText text;
};

// "text|marked|phones" of every morpheme of every group: "/" between
// morphemes, " # " between groups.
inline std::string Readings(const Dravik::CWordResult& w) {
    std::string out;
    for (size_t g = 0; g < w.GetGroupCount(); ++g) {
        if (g) out += " # ";
        for (size_t a = 0; a < w.GetAnalysisCount(g); ++a) {
            if (a) out += " / ";
            out += w.GetMarkedTag(g, a) + "|" + w.GetPhones(g, a);
        }
    }
    return out;
}

} // namespace segmented_test
