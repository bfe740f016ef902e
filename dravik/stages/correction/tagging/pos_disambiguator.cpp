#include "dravik/stages/correction/tagging/pos_disambiguator.h"

#include <exception>

#include "dravik/shared/logger/log_failure.h"
#include "dravik/shared/pipeline/process_text.h"
#include "dravik/shared/script/persian_letters.h"
#include "dravik/shared/settings/settings.h"
#include "dravik/shared/words/language.h"
#include "dravik/stages/correction/tagging/letter_phone_table.h"
#include "dravik/stages/correction/tagging/pos_trigram_search.h"
#include "dravik/stages/correction/tagging/replace_all.h"

namespace Dravik {

bool CPOSDisambiguator::IsUnanalysed(const CWordResult& word) {
    if (!word.HasFirstAnalysis()) return false;
    return word.GetFirstTag() == L"!" || (word.GetFirstMarkedTag() == " " && word.GetLanguage() == kPersian);
}

void CPOSDisambiguator::Disambiguate(CProcessText& sentence) {
    if (!settings || settings->diacritics != 1) FilterByDiacritics(sentence);
    if (search_ && settings && (settings->pipelineFlags & DRAVIK_PIPELINE_GENITIVE) != 0)
        search_->Run(sentence);
    else
        KeepMostProbableGroup(sentence);
}

bool CPOSDisambiguator::LoadModel(const std::wstring& path) {
    if (model_.IsLoaded()) return true;
    model_.LoadModel(path);
    search_ = std::make_unique<CPosTrigramSearch>(model_, logger);
    return true;
}

bool CPOSDisambiguator::HasDiacritics(const std::wstring& text) {
    return text.find_first_of(L"\u064E\u064F\u0650\u0651") != std::wstring::npos;
}

bool CPOSDisambiguator::MatchesDiacritics(const std::wstring& text, const std::string& phones) {
    const std::string p = ReplaceAll(phones, "A", "a:");
    // The first character carries no mark, and a mark on the last letter is
    // the kind the lexicon search already spoke.
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        std::string mark;
        switch (text[i]) {
        case 0x064E: mark = "a"; break;
        case 0x064F: mark = "o"; break;
        case 0x0650: mark = "e"; break;
        case kShadda: mark = GetLetterPhone(text[i - 1]); break;
        default: break;
        }
        if (mark.empty()) continue;
        const wchar_t carrier = text[i - 1];
        std::string consonant = GetLetterPhone(carrier);
        if (consonant.empty() && carrier != kAlef) continue;
        if (carrier == kAlef && i == 1) consonant = "?";
        if (p.find(consonant + mark) == std::string::npos) return false;
    }
    return true;
}

void CPOSDisambiguator::FilterByDiacritics(CProcessText& sentence) const {
    for (auto& w : sentence.words) {
        CWordResult& word = *w;
        if (!HasDiacritics(word.GetText())) continue;
        for (size_t g = 0; g < word.GetGroupCount();) {
            std::string phones;
            for (size_t a = 0; a < word.GetAnalysisCount(g); ++a) phones += word.GetPhones(g, a);
            if (MatchesDiacritics(word.GetText(), phones)) {
                ++g;
                continue;
            }
            if (word.GetGroupCount() >= 2) {
                word.RemoveGroup(g);
                continue;
            }
            // Nothing the lexicon offers fits what is written: the word is
            // read from its letters and marks instead.
            if (word.GetAnalysisCount(g) == 0) break;
            word.SetTag(g, 0, L"!");
            for (size_t a = word.GetAnalysisCount(g); a-- > 1;) word.RemoveAnalysis(g, a);
            word.SetAnalysisText(g, 0, word.GetText());
            break;
        }
    }
}

void CPOSDisambiguator::KeepMostProbableGroup(CProcessText& sentence) const {
    try {
        for (auto& w : sentence.words) {
            CWordResult& word = *w;
            if (IsUnanalysed(word)) {
                word.SetMarkedTag(0, 0, "N");
                continue;
            }
            if (word.GetGroupCount() < 2) continue;
            float best = -99999.0f;
            size_t keep = 0;
            for (size_t g = 0; g < word.GetGroupCount(); ++g) {
                if (word.GetAnalysisCount(g) == 0) continue;
                const float p = word.GetProbability(g, 0);
                if (p > best) {
                    best = p;
                    keep = g;
                }
            }
            for (size_t g = word.GetGroupCount(); g-- > 0;)
                if (g != keep) word.RemoveGroup(g);
        }
    } catch (...) {
        LogFailure(logger, std::current_exception(), L"unhandled exception.", FailureLine::kInsteadOfText);
    }
}

} // namespace Dravik
