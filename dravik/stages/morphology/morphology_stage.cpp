#include "dravik/stages/morphology/morphology_stage.h"

#include <exception>

#include "dravik/shared/logger/log_failure.h"
#include "dravik/shared/pipeline/process_text.h"
#include "dravik/shared/script/sentence_marks.h"
#include "dravik/shared/words/language.h"
#include "dravik/stages/morphology/junction_rules.h"

namespace Dravik {

namespace {

constexpr int16_t kDispreferredCode = 105;
constexpr float kProbabilityFloor = -99.0f;

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The analysis tag of a word's first reading, empty when it has none.
std::wstring FirstTagOf(const CWordResult& word) {
    return word.HasFirstAnalysis() ? word.GetFirstTag() : std::wstring();
}

// Morphemes that end a clause: verb agreement endings and copula clitics.
bool IsClauseFinalCode(int16_t code) {
    return (code >= 2 && code <= 7) || (code >= 57 && code <= 73) || (code >= 97 && code <= 102);
}

std::string SentenceMarkTag(const std::wstring& text) {
    if (text.find_first_of(L"?.\u061F\u2026") != std::wstring::npos) return "[S]";
    if (text.find_first_of(L",\u060C") != std::wstring::npos) return "[C]";
    return "[P]";
}

// Punctuation, and a dot the templates read as a word of its own.
bool IsMark(const CWordResult& word) { return FirstTagOf(word) == L"$" || IsSentenceMarks(word.GetText()); }

bool StartsBound(const CWordResult& word, size_t g) {
    return word.GetAnalysisCount(g) > 0 && StartsWith(word.GetMarkedTag(g, 0), "!");
}

} // namespace

std::unique_ptr<CMorphologyStage> CMorphologyStage::Make(CLogger* log, CSettings* s) {
    auto stage = std::make_unique<CMorphologyStage>();
    stage->logger = log;
    stage->settings = s;
    return stage;
}

bool CMorphologyStage::HasTagPrefix(const CWordResult& word, const std::string& prefix) {
    const std::string bound = "!" + prefix;
    for (size_t g = 0; g < word.GetGroupCount(); ++g)
        for (size_t a = 0; a < word.GetAnalysisCount(g); ++a) {
            const std::string tag = word.GetMarkedTag(g, a);
            if (StartsWith(tag, prefix.c_str()) || StartsWith(tag, bound.c_str())) return true;
        }
    return false;
}

bool CMorphologyStage::HasParticipleTag(const CWordResult& word) {
    for (size_t g = 0; g < word.GetGroupCount(); ++g)
        for (size_t a = 0; a < word.GetAnalysisCount(g); ++a) {
            const std::string t = word.GetMarkedTag(g, a);
            if (t.size() >= 3 && t[0] == 'V' && t[2] == 'p') return true;
            if (t.size() >= 4 && t[0] == '!' && t[1] == 'V' && t[3] == 'p') return true;
        }
    return false;
}

void CMorphologyStage::MorphologyDetection(CProcessText& sentence) {
    try {
        Detect(sentence);
    } catch (...) {
        LogFailure(logger, std::current_exception(), L"MorphologyDetection- unhandled exception. ",
                   FailureLine::kInsteadOfText);
    }
}

void CMorphologyStage::Detect(CProcessText& sentence) const {
    const size_t wordCount = sentence.words.size();
    int16_t lastLanguage = kPersian;
    for (size_t w = 0; w < wordCount; ++w) {
        CWordResult& word = *sentence.words[w];
        WordFlags flags;
        for (size_t g = 0; g < word.GetGroupCount();) {
            const bool removed = ExamineGroup(sentence, w, g, wordCount, flags);
            if (word.GetLanguage() == kUndecided)
                word.SetLanguage(lastLanguage);
            else
                lastLanguage = word.GetLanguage();
            if (!removed) ++g;
        }
        if (w > 0 && IsMark(*sentence.words[w - 1])) UnbindAfterMark(word);
        if (!flags.code105Seen) continue;
        // A reading with the dispreferred morpheme yields to any other.
        for (size_t g = 0; g < word.GetGroupCount() && word.GetGroupCount() > 1;) {
            bool has105 = false;
            for (size_t a = 1; a < word.GetAnalysisCount(g) && !has105; ++a)
                has105 = word.GetCode(g, a) == kDispreferredCode;
            if (has105)
                word.RemoveGroup(g);
            else
                ++g;
        }
        RemoveCompoundPartReadings(word);
    }
}

// A bound part is spoken with the word before it, and a mark ("ش را" after
// ":", "«ت»", "فایل.ش") is no word to take one: after a mark no reading may
// start with one, and a word that has no other is read as one the search
// could not analyse, by its letters.
void CMorphologyStage::UnbindAfterMark(CWordResult& word) {
    for (size_t g = word.GetGroupCount(); g-- > 0;)
        if (StartsBound(word, g)) word.RemoveGroup(g);
    if (word.GetGroupCount() > 0) return;
    CAnalysisValue unanalysed;
    unanalysed.text = word.GetText();
    unanalysed.tag = L"!";
    word.AddGroup(unanalysed);
}

// A word split after a compound part (class 105 in the first of several
// analyses) is read so only when no other reading is left: a word the lexicon
// knows whole or as stem and suffix is not read as بال + اتر.
void CMorphologyStage::RemoveCompoundPartReadings(CWordResult& word) {
    auto startsWithPart = [&](size_t g) {
        return word.GetAnalysisCount(g) > 1 && word.GetCode(g, 0) == kDispreferredCode;
    };
    bool other = false;
    for (size_t g = 0; g < word.GetGroupCount() && !other; ++g) other = !startsWithPart(g);
    if (!other) return;
    for (size_t g = word.GetGroupCount(); g-- > 0;)
        if (startsWithPart(g)) word.RemoveGroup(g);
}

bool CMorphologyStage::ExamineGroup(CProcessText& sentence, size_t w, size_t g, size_t wordCount,
                                    WordFlags& flags) const {
    CWordResult& word = *sentence.words[w];
    const CWordResult* next = w + 1 < wordCount ? sentence.words[w + 1].get() : nullptr;
    const CWordResult* previous = w > 0 ? sentence.words[w - 1].get() : nullptr;
    const std::wstring nextFirstTag = next ? FirstTagOf(*next) : std::wstring();
    const size_t count = word.GetAnalysisCount(g);
    const std::string lastTag = count > 0 ? word.GetMarkedTag(g, count - 1) : std::string();
    const bool nearEnd = wordCount >= 2 && w + 2 >= wordCount;
    bool boundSeen = false;

    auto remove = [&] {
        // The rules run only on words with another group; this keeps it so.
        if (word.GetGroupCount() < 2) return false;
        word.RemoveGroup(g);
        return true;
    };

    for (size_t a = 0; a < count; ++a) {
        const int16_t code = word.GetCode(g, a);
        const std::wstring tag = word.GetTag(g, a);
        const std::string marked = word.GetMarkedTag(g, a);

        if (tag == L"$") {
            word.SetMarkedTag(g, a, SentenceMarkTag(word.GetText()));
            continue;
        }
        if (word.GetGroupCount() < 2) return false;

        const std::wstring previousText = a >= 1 ? word.GetAnalysisText(g, a - 1) : std::wstring();
        if (a >= 1 && JunctionRuleRemoves(code, previousText)) return remove();

        if (IsClauseFinalCode(code) && next && nextFirstTag != L"$" && !HasTagPrefix(*next, "C")) return remove();

        if (code == kDispreferredCode) {
            const bool afterAlefOrHeh = a >= 1 && !previousText.empty() &&
                                        (previousText.back() == 0x0627 || previousText.back() == 0x0647);
            if (afterAlefOrHeh) return remove();
            flags.code105Seen = true;
        }

        if (a == 0 && !marked.empty()) {
            if (marked[0] == '^') return remove();
            if (marked[0] == 'V' && next && nextFirstTag != L"$" && nextFirstTag != L"!" && !HasTagPrefix(*next, "C") &&
                !HasTagPrefix(*next, "V"))
                return remove();
        }

        if (nearEnd) {
            const bool verbReading = a == 0 &&
                                     (StartsWith(marked, "V") || (lastTag.size() >= 2 && StartsWith(lastTag, "!V")));
            if (verbReading) {
                flags.verbSeen = true;
            } else if (flags.verbSeen && a == 0 && !marked.empty() && marked[0] != 'V' && lastTag.size() >= 2 &&
                       !StartsWith(lastTag, "!V")) {
                const bool last = w + 1 == wordCount;
                if (last || FirstTagOf(*sentence.words[wordCount - 1]) == L"$") return remove();
            }
        }

        if ((StartsWith(marked, "Va") || StartsWith(marked, "!Va")) && previous && !HasParticipleTag(*previous))
            return remove();

        if (StartsWith(marked, "!")) {
            if (a == 0) return remove();
            boundSeen = true;
        } else if (boundSeen && !marked.empty()) {
            return remove();
        }

        if (count == 1 && word.GetProbability(g, a) < kProbabilityFloor) return remove();
    }
    return false;
}

} // namespace Dravik
