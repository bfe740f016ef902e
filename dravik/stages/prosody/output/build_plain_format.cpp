#include <algorithm>

#include "dravik/shared/phones/phone_strings.h"
#include "dravik/stages/prosody/output/mbrola_lines.h"
#include "dravik/stages/prosody/output/output_builder.h"
#include "dravik/stages/prosody/phones/phone_string_reader.h"
#include "dravik/stages/prosody/phones/phone_table.h"

namespace nsDSP {
namespace {

constexpr int kOpeningPause = 10;

bool Written(const CProcessText::WordList& results, size_t i) {
    return results[i] && results[i]->HasFirstAnalysis() && results[i]->GetLanguage() == kPersian;
}

std::string Marked(const CProcessText::WordList& results, size_t i) {
    return results[i] && results[i]->HasFirstAnalysis() ? results[i]->GetFirstMarkedTag() : std::string();
}

std::string Phones(const CProcessText::WordList& results, size_t i) {
    return results[i] && results[i]->HasFirstAnalysis() ? results[i]->GetFirstPhones() : std::string();
}

bool IsBound(const std::string& marked) { return !marked.empty() && marked[0] == '!'; }

} // namespace

COutputBuilder::Outputs COutputBuilder::BuildPlainFormat(const CProcessText::WordList& results) const {
    Outputs out(results.size());
    if (results.empty()) return out;
    const int f0 = FlatPitch();
    const auto& table = PhoneTable();

    // The sentence's last spoken word closes it with the end-of-sentence pause.
    size_t last = 0;
    for (size_t i = results.size() - 1; i > 0; --i) {
        if (Written(results, i) && !Phones(results, i).empty() && !IsBound(Marked(results, i))) {
            last = i;
            break;
        }
    }
    const std::string lastPhones = Phones(results, last);
    const bool lastEndsInPause = !lastPhones.empty() && lastPhones.back() == '_';

    std::string text = FlatLine("_", kOpeningPause, f0);
    bool afterVowel = false;
    bool afterPause = true;
    std::string lastVowel;
    int markPause = 0; // the pause the marks since the last spoken word made
    CPhonemeList phonemes;
    for (size_t i = 0; i < results.size(); ++i) {
        if (!Written(results, i)) continue;
        const std::string marked = Marked(results, i);
        // A bound part is spoken in the lines of the word it joins.
        if (IsBound(marked)) {
            out[i] = std::string();
            continue;
        }
        std::string p = Phones(results, i);
        for (size_t j = i + 1; j < results.size() && IsBound(Marked(results, j)); ++j)
            p = Dravik::JoinPhoneStrings(p, Phones(results, j));
        // A word nothing could be found for says nothing: it takes neither
        // the opening nor the closing pause, which go with the words spoken.
        if (p.empty()) continue;

        if (p == "_") {
            // Marks in a row, nothing spoken between them, make one pause:
            // the longest of theirs.
            const int pause = marked == "[S]" ? settings_->break3_endofsentence : settings_->break2_intersentence;
            if (pause > markPause) text += FlatLine("_", pause - markPause, f0);
            markPause = std::max(markPause, pause);
            out[i] = std::move(text);
            text.clear();
            // A vowel after this pause starts afresh, as after a pause phoneme.
            afterPause = true;
            afterVowel = false;
            continue;
        }

        markPause = 0;
        int32_t stress = -1;
        PhoneStringToPhonemes(p, phonemes, stress);
        for (const CPhoneme& ph : phonemes) {
            const bool vowel = IsVowel(ph);
            if (vowel) {
                if (afterVowel) {
                    if (lastVowel[0] == 'i' || ph.symbol[0] == 'i')
                        text += FlatLine("y", 72, f0);
                    else if (lastVowel[0] == 'o' || lastVowel[0] == 'u')
                        text += FlatLine("v", 51, f0);
                    else
                        text += FlatLine("?", 50, f0);
                } else if (afterPause) {
                    text += FlatLine("?", 50, f0);
                }
            }
            if (ph.phoneIndex == 0)
                text += FlatLine("_", settings_->break1_interword, f0);
            else
                text += FlatLine(ph.symbol, static_cast<int>(table[static_cast<size_t>(ph.phoneIndex)].durationMean),
                                 f0);
            afterVowel = vowel;
            if (vowel) lastVowel = ph.symbol;
            afterPause = ph.symbol[0] == '_';
        }
        if (i == last && !lastEndsInPause) text += FlatLine("_", settings_->break3_endofsentence, f0);
        out[i] = std::move(text);
        text.clear();
    }
    return out;
}

} // namespace nsDSP
