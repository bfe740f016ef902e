#pragma once
// Writes each Persian word's text for the synthesizer: MBROLA phoneme lines
// with predicted durations and pitch (mode 1) or with the phone table's mean
// durations and a flat pitch (mode 4), or eSpeak's phoneme form without
// prosody (mode 5) or with predicted lengths (mode 6).
//
// A builder returns one output per word result, index-aligned, and empty for
// the words it leaves as they are (other languages, words without a reading);
// the caller stores them only when the whole sentence was built, so a failure
// half-way never leaves a sentence part-written.
#include <optional>
#include <string>
#include <vector>

#include "dravik/shared/pipeline/process_text.h"
#include "dravik/shared/words/language.h"
#include "dravik/stages/prosody/settings/prosody_settings.h"
#include "dravik/stages/prosody/structures/word.h"

class CLogger;

namespace nsDSP {

using Dravik::kPersian;

class COutputBuilder {
public:
    using Outputs = std::vector<std::optional<std::string>>;

    COutputBuilder(CLogger* logger, const CProsodySettings* settings) : logger_(logger), settings_(settings) {}

    // Mode 1, from the words after durations and pitch. Throws when the word
    // list and the word results differ in length.
    Outputs BuildMBROLAFormat(const CWordList& words, const CProcessText::WordList& results) const;
    // Mode 4, from the word results alone. A word without phones gets no lines.
    Outputs BuildPlainFormat(const CProcessText::WordList& results) const;
    // Mode 5, from the word results alone.
    Outputs BuildAltPhoneFormat(const CProcessText::WordList& results) const;
    // Mode 6, from the words after durations. Throws on a length mismatch.
    Outputs BuildAltProsodyFormat(const CWordList& words, const CProcessText::WordList& results) const;

    // Replaces the first reading's phones of every word result that has an output.
    static void Store(CProcessText::WordList& results, const Outputs& outputs);

private:
    int FlatPitch() const;
    int PauseOfLevel(int level) const;

    CLogger* logger_;
    const CProsodySettings* settings_;
};

} // namespace nsDSP
