#include "dravik/stages/prosody/output/output_builder.h"
#include "dravik/stages/prosody/phones/espeak_names.h"
#include "dravik/stages/prosody/phones/phone_string_reader.h"
#include "dravik/stages/prosody/phones/phone_table.h"

namespace nsDSP {

COutputBuilder::Outputs COutputBuilder::BuildAltPhoneFormat(const CProcessText::WordList& results) const {
    Outputs out(results.size());
    CPhonemeList phonemes;
    for (size_t i = 0; i < results.size(); ++i) {
        const auto& result = results[i];
        if (!result || !result->HasFirstAnalysis() || result->GetLanguage() != kPersian) continue;
        const std::string phones = result->GetFirstPhones();
        if (phones == "_") {
            out[i] = std::string();
            continue;
        }
        int32_t stress = -1;
        PhoneStringToPhonemes(phones, phonemes, stress);
        // eSpeak stresses the vowel its mark stands before.
        std::string text;
        int32_t vowels = 0;
        for (const CPhoneme& p : phonemes) {
            if (IsVowel(p) && ++vowels == stress) text += kEspeakStress;
            text += EspeakName(p.phoneIndex);
        }
        out[i] = std::move(text);
    }
    return out;
}

} // namespace nsDSP
