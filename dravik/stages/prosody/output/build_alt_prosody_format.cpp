#include "dravik/shared/error/error.h"
#include "dravik/stages/prosody/output/output_builder.h"
#include "dravik/stages/prosody/phones/espeak_names.h"
#include "dravik/stages/prosody/phones/phone_table.h"

namespace nsDSP {

COutputBuilder::Outputs COutputBuilder::BuildAltProsodyFormat(const CWordList& words,
                                                              const CProcessText::WordList& results) const {
    if (words.size() != results.size())
        throw Dravik::CError("COutputBuilder::BuildAltProsodyFormat error: the word list and the word results differ "
                             "in length.");
    const auto& table = PhoneTable();
    Outputs out(results.size());
    for (size_t i = 0; i < words.size(); ++i) {
        const CWord& word = words[i];
        if (word.language != kPersian || !results[i] || !results[i]->HasFirstAnalysis()) continue;
        std::string text;
        // Phonemes outside every syllable are not written.
        for (const CSyllable& s : word.syllables) {
            for (int32_t k = s.firstPhoneme; k < s.firstPhoneme + s.phonemeCount; ++k) {
                if (k < 0 || static_cast<size_t>(k) >= word.phonemes.size()) continue;
                const CPhoneme& p = word.phonemes[static_cast<size_t>(k)];
                const bool vowel = IsVowel(p);
                if (s.stressed && vowel) text += kEspeakStress;
                const std::string_view name = EspeakName(p.phoneIndex);
                const PhoneRow& row = table[static_cast<size_t>(p.phoneIndex) % kPhoneCount];
                if (vowel && p.duration > row.durationMean + row.durationStd) {
                    // The length mark goes on the vowel itself: after "ow"
                    // espeak-ng would read it as a second w.
                    text += name.substr(0, 1);
                    text += ':';
                    text += name.substr(1);
                } else {
                    text += name;
                }
            }
        }
        out[i] = text == "_" ? std::string() : text;
    }
    return out;
}

} // namespace nsDSP
