#include "dravik/stages/search/lexicon_search_stage.h"

#include <exception>

#include "dravik/shared/error/error.h"
#include "dravik/shared/logger/log_failure.h"
#include "dravik/shared/phones/phone_strings.h"
#include "dravik/shared/resources/lexicon_service_wrapper.h"
#include "dravik/shared/resources/resource_set.h"
#include "dravik/shared/settings/settings.h"
#include "dravik/shared/words/word_result.h"
#include "dravik/stages/search/compound_words_searcher.h"
#include "dravik/stages/search/strip_diacritics.h"

namespace Dravik {

namespace {

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Where a part-of-speech tag carries its ezafe mark, by the tag's first
// letter; -1 for tags that carry none.
int EzafePosition(const std::string& tag) {
    if (tag.empty()) return -1;
    switch (tag[0]) {
    case 'A':
    case 'P': return 5;
    case 'M':
    case 'N': return 4;
    case 'R': return 7;
    default: return -1;
    }
}

void SetPadded(std::string& tag, size_t position, char mark) {
    if (tag.size() < position + 1) tag.resize(position + 1, '-');
    tag[position] = mark;
}

} // namespace

std::unique_ptr<CLexiconSearchStage> CLexiconSearchStage::Make(CResourceSet& resources, CLogger* log, CSettings* s) {
    auto stage = std::make_unique<CLexiconSearchStage>(&resources.LexiconService());
    stage->logger = log;
    stage->settings = s;
    return stage;
}

CLexiconEngine& CLexiconSearchStage::Engine() const {
    if (!service_ || !service_->engine) throw Dravik::CError("Error(CLexiconSearchStage):the lexicon is not loaded.");
    return *service_->engine;
}

int32_t CLexiconSearchStage::Diacritics() const { return settings ? settings->diacritics : 0; }

void CLexiconSearchStage::CompoundWordsSearcher(CProcessText::WordList& words) {
    try {
        CCompoundWordsSearcher(*this, words).Run();
    } catch (...) {
        LogFailure(logger, std::current_exception(), L"CompoundWordsSearcher- unhandled exception. \r\n",
                   FailureLine::kInsteadOfText);
    }
}

bool CLexiconSearchStage::BuildCompoundPronunciation(std::wstring text, CWordResult& word) {
    std::wstring bare;
    const bool marked = StripDiacritics(text, bare);
    const bool found = Service().Search(bare, word);
    const int32_t diacritics = Diacritics();
    if (!found || !marked || (diacritics != 0 && diacritics != 2)) return found;

    // Only a mark on the last letter is read: it is the vowel that ends the word.
    const char* vowel = nullptr;
    switch (text.back()) {
    case 0x064B: vowel = "an"; break;
    case 0x064C: vowel = "on"; break;
    case 0x064D: vowel = "en"; break;
    case 0x064E: vowel = "a"; break;
    case 0x064F: vowel = "o"; break;
    case 0x0650: vowel = "e"; break;
    default: return found;
    }
    for (size_t g = 0; g < word.GetGroupCount(); ++g) {
        const size_t count = word.GetAnalysisCount(g);
        if (count == 0) continue;
        const size_t last = count - 1;
        std::string phones = word.GetPhones(g, last);
        if (EndsWith(phones, vowel)) continue;
        word.SetPhones(g, last, JoinPhoneStrings(phones, vowel));
        if (text.back() != 0x0650) continue;
        std::string tag = word.GetMarkedTag(g, 0);
        const int position = EzafePosition(tag);
        if (position < 0) continue;
        SetPadded(tag, static_cast<size_t>(position), 'g');
        word.SetMarkedTag(g, 0, tag);
    }
    return found;
}

bool CLexiconSearchStage::PreviousTagMatches(char c, const CWordResult& previous) {
    if (c == '*') return true;
    const std::string tag = previous.GetMarkedTag(0, 0);
    if (tag.empty()) return c == 0;
    return c == tag[0];
}

bool CLexiconSearchStage::MarkVerbPrefix(size_t record, const std::wstring& text, CWordResult& word) const {
    const CConvertTable& table = Engine().GetConvertTable();
    if (record >= table.size()) return false;
    const bool lastRecord = record + 1 == table.size();
    size_t g = 0;
    while (g < word.GetGroupCount()) {
        std::string tag = word.GetAnalysisCount(g) > 0 ? word.GetMarkedTag(g, 0) : std::string();
        if (tag.empty() || tag[0] != 'V') {
            word.RemoveGroup(g);
            continue;
        }
        word.SetAnalysisText(g, 0, text);
        word.SetPhones(g, 0, table[record].pronunciation + word.GetPhones(g, 0));
        if (!(tag.size() >= 5 && tag.compare(0, 4, "Vmip") == 0)) SetPadded(tag, 14, 'p');
        if (lastRecord) SetPadded(tag, 8, 'y');
        word.SetMarkedTag(g, 0, tag);
        ++g;
    }
    return word.GetGroupCount() > 0;
}

} // namespace Dravik
