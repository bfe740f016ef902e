#pragma once
// Sentences for the template tests, cut into words by the class rules of the
// shipped character map: ASCII digits "#", Persian and Arabic-Indic digits
// "+" (written as ASCII digits, the Arabic decimal separator as "."),
// Arabic-script letters "!", Latin letters "@", blanks make no word, sentence
// marks in a row are one "$" word, and every other character is a "$" word
// of its own. Each word keeps its place in the text, so words with a blank
// between them do not touch.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dravik/shared/pipeline/process_text.h"
#include "dravik/shared/script/sentence_marks.h"
#include "dravik/shared/settings/settings.h"
#include "dravik/stages/templates/digit_value.h"
#include "dravik/stages/templates/punctuation_readings.h"
#include "dravik/stages/templates/templates_detection.h"

namespace template_test {

inline std::wstring ClassOf(wchar_t c) {
    if (c >= L'0' && c <= L'9') return L"#";
    if (Dravik::DigitValue(c) >= 0) return L"+";
    if (c == L' ' || c == L'\t') return L"-";
    if ((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z')) return L"@";
    if ((c >= 0x0621 && c <= 0x064A) || (c >= 0x067E && c <= 0x06D3) || c == 0x200C) return L"!";
    return L"$";
}

inline void AddWord(CProcessText& s, const std::wstring& text, const std::wstring& tag, int32_t offset,
                    int16_t language) {
    auto word = std::make_unique<Dravik::CWordResult>(text, 0, offset, tag == L"@" ? int16_t {1033} : language);
    word->SetSourceEnd(offset + static_cast<int32_t>(text.size()));
    Dravik::CAnalysisValue value;
    value.text = text;
    value.tag = tag;
    word->AddGroup(value);
    s.words.push_back(std::move(word));
}

inline void Tokenise(CProcessText& s, const std::wstring& text, int16_t language = 1065) {
    size_t i = 0;
    while (i < text.size()) {
        const std::wstring tag = ClassOf(text[i]);
        size_t end = i + 1;
        if (tag != L"$")
            while (end < text.size() && ClassOf(text[end]) == tag) ++end;
        else if (Dravik::IsSentenceMark(text[i]))
            while (end < text.size() && Dravik::IsSentenceMark(text[end])) ++end;
        std::wstring token = text.substr(i, end - i);
        if (tag == L"+") token = Dravik::ToAsciiDigits(token);
        if (token == L"\u066B") token = L".";
        if (tag != L"-") AddWord(s, token, tag, static_cast<int32_t>(i), language);
        i = end;
    }
}

// A punctuation table with the reading rules of the shipped one.
class TestPunctuation : public Dravik::IPunctuationReadings {
public:
    struct Mark {
        Dravik::PunctuationReading reading;
        bool byDefault = false;
        uint32_t bit = 0;
        int32_t group = 0;
    };

    TestPunctuation() {
        Add(L'.', "noqte", "period", false, 0x1, 0);
        Add(L'\u060C', "virgul", "comma", false, 0x4, 0);
        Add(L':', "do_noqte", "colon", false, 0x20, 0);
        Add(L'\u061F', "?ala:mate_so?a:l", "question mark", false, 0x80, 0);
        Add(L'!', "?ala:mate_ta?aj:j:ob", "exclamation mark", false, 0x100, 0);
        Add(L'(', "pa:ra:ntez_ba:z", "left paren", false, 0x1, 1);
        Add(L')', "pa:ra:ntez_baste", "right paren", false, 0x2, 1);
        Add(L'/', "?esla:s:", "slash", true, 0x200, 2);
        Add(L'%', "darsad", "percent", true, 0x8, 2);
    }
    void Add(wchar_t c, std::string fa, std::string en, bool byDefault, uint32_t bit, int32_t group) {
        marks[c] = Mark {{std::move(fa), std::move(en), false}, byDefault, bit, group};
    }
    std::optional<Dravik::PunctuationReading> Find(wchar_t mark) const override {
        auto it = marks.find(mark);
        if (it == marks.end()) return std::nullopt;
        return it->second.reading;
    }
    void ApplyPunctuationMode(const Dravik::CSettings& s) override {
        ++switches;
        for (auto& [c, m] : marks) {
            switch (s.punctuationMode) {
            case 0: m.reading.isOn = m.byDefault; break;
            case 1: m.reading.isOn = true; break;
            case 2: m.reading.isOn = false; break;
            case 3: {
                const uint32_t mask = m.group == 0   ? s.punctuationMask1
                                      : m.group == 1 ? s.punctuationMask2
                                      : m.group == 2 ? s.punctuationMask3
                                                     : 0;
                m.reading.isOn = (m.bit & mask) != 0;
                break;
            }
            default: break;
            }
        }
    }

    std::map<wchar_t, Mark> marks;
    int switches = 0;
};

// A stage over the test table with its own settings, as the handle builds it.
struct Stage {
    Stage() {
        auto table = std::make_unique<TestPunctuation>();
        punctuation = table.get();
        detection = std::make_unique<Dravik::CTemplatesDetection>(std::move(table));
        detection->settings = &settings;
        detection->ApplyPunctuationMode();
    }

    // The words of text after detection.
    CProcessText Run(const std::wstring& text, bool singleCharacter = false, int16_t language = 1065) {
        CProcessText s;
        Tokenise(s, text, language);
        detection->Detect(s, singleCharacter);
        return s;
    }

    Dravik::CSettings settings;
    TestPunctuation* punctuation = nullptr;
    std::unique_ptr<Dravik::CTemplatesDetection> detection;
};

} // namespace template_test
