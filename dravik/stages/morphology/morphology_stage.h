#pragma once
// Morphology detection: of the ways the lexicon search cut each word into
// morphemes, drops those whose parts do not fit together (a suffix form after
// the wrong stem ending, a clause-final ending inside a clause, a verb reading
// where a verb cannot stand, an unlikely reading), tags punctuation for the
// sentence ("[S]" a sentence end, "[C]" a comma, "[P]" other) and gives every
// word a language. A word's last group is never dropped, except that after a
// mark a word read only as a bound part is read as one the search could not
// analyse.
#include <memory>
#include <string>

#include "dravik/shared/pipeline/stage_interfaces.h"

class CLogger;
class CProcessText;

namespace Dravik {

class CSettings;
class CWordResult;

class CMorphologyStage : public IWordStage {
public:
    static std::unique_ptr<CMorphologyStage> Make(CLogger* logger, CSettings* settings);

    void Run(CProcessText& sentence) override { MorphologyDetection(sentence); }
    // Logs its own failures; what was done before one stays.
    void MorphologyDetection(CProcessText& sentence);

    // Some reading of the word has a marked tag beginning with prefix, or
    // with "!" and prefix.
    static bool HasTagPrefix(const CWordResult& word, const std::string& prefix);
    // Some reading of the word is a participle ("V?p", or "!V?p" when bound).
    static bool HasParticipleTag(const CWordResult& word);

    CLogger* logger = nullptr;
    CSettings* settings = nullptr;

private:
    struct WordFlags {
        bool verbSeen = false;
        bool code105Seen = false;
    };

    void Detect(CProcessText& sentence) const;
    // Applies the rules to group g of word w; true when they removed it.
    bool ExamineGroup(CProcessText& sentence, size_t w, size_t g, size_t wordCount, WordFlags& flags) const;
    static void RemoveCompoundPartReadings(CWordResult& word);
    static void UnbindAfterMark(CWordResult& word);
};

} // namespace Dravik
