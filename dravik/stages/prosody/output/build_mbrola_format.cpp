#include "dravik/shared/error/error.h"
#include "dravik/stages/prosody/output/mbrola_lines.h"
#include "dravik/stages/prosody/output/output_builder.h"
#include "dravik/stages/prosody/phones/phone_table.h"

namespace nsDSP {
namespace {

// A word with nothing to say but pauses: a punctuation mark.
bool IsPauseOnly(const CWord& word) {
    for (const CPhoneme& p : word.phonemes)
        if (p.symbol[0] != '_') return false;
    return true;
}

} // namespace

COutputBuilder::Outputs COutputBuilder::BuildMBROLAFormat(const CWordList& words,
                                                          const CProcessText::WordList& results) const {
    if (words.size() != results.size())
        throw Dravik::CError("COutputBuilder::BuildMBROLAFormat error:(int)pMainWordsResult->GetCount() != "
                             "(int)pWordList->size()");
    const int f0 = FlatPitch();
    Outputs out(results.size());
    // Both run across word boundaries: a vowel after a vowel or a pause,
    // anywhere in the sentence, gets a glottal onset.
    bool afterVowel = false;
    bool afterPause = true;
    // The word before a punctuation mark already carries the pause its
    // boundary asks for; the mark itself then adds none, so a sentence end
    // is one pause and not the sum of the word's and the mark's.
    bool afterBreak = false;
    for (size_t i = 0; i < words.size(); ++i) {
        const CWord& word = words[i];
        if (word.language != kPersian || !results[i] || !results[i]->HasFirstAnalysis()) continue;
        if (afterBreak && IsPauseOnly(word)) {
            out[i] = std::string();
            continue;
        }
        std::string text;
        for (const CPhoneme& p : word.phonemes) {
            const bool vowel = IsVowel(p);
            if (vowel && (afterVowel || afterPause)) text += FlatLine("?", 40, f0);
            if (p.pitch[0] <= 0 && p.symbol[0] == '_')
                text += FlatLine("_", settings_->break1_interword, f0);
            else
                text += PitchLine(p.symbol, p.duration, p.pitch[0], p.pitch[1], p.pitch[2], f0);
            afterVowel = vowel;
            afterPause = p.symbol[0] == '_';
        }
        afterBreak = word.breakLevel > 0;
        if (afterBreak) {
            text += FlatLine("_", PauseOfLevel(word.breakLevel), f0);
            afterPause = true;
        }
        out[i] = std::move(text);
    }
    return out;
}

} // namespace nsDSP
