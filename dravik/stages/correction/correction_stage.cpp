#include "dravik/stages/correction/correction_stage.h"

#include <exception>
#include <optional>

#include "dravik/shared/lexicon/lexicon_entry.h"
#include "dravik/shared/logger/log_failure.h"
#include "dravik/shared/phones/phone_strings.h"
#include "dravik/shared/pipeline/process_text.h"
#include "dravik/shared/script/dotted_letters.h"
#include "dravik/shared/script/persian_letters.h"
#include "dravik/shared/settings/settings.h"
#include "dravik/stages/correction/pronunciation/letter_rule_table.h"

namespace Dravik {

namespace {

constexpr wchar_t kLam = 0x0644;

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

bool IsVowelChar(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u'; }

// Length of the phone that starts phones: one character, or two with ":".
size_t FirstPhoneLength(const std::string& phones) { return phones.size() > 1 && phones[1] == ':' ? 2 : 1; }

} // namespace

std::string StripLeadingVowel(const std::string& phones) {
    if (phones.empty()) return phones;
    std::string rest = phones.substr(1);
    if (!rest.empty() && rest[0] == ':') rest.erase(0, 1);
    return rest;
}

CCorrectionStage::CCorrectionStage(std::unique_ptr<CPOSDisambiguator> tagger,
                                   std::unique_ptr<CPronunciationStage> pronunciation, const ILetterStage* letters)
    : tagger_(std::move(tagger)), pronunciation_(std::move(pronunciation)), letters_(letters) {
    if (!tagger_) tagger_ = std::make_unique<CPOSDisambiguator>();
    if (!pronunciation_) pronunciation_ = std::make_unique<CPronunciationStage>(false);
}

CCorrectionStage::~CCorrectionStage() {
    tagger_.reset();
    pronunciation_->Release();
    pronunciation_.reset();
}

std::unique_ptr<CCorrectionStage> CCorrectionStage::Make(const ILetterStage* letters, CLogger* log, CSettings* s) {
    const uint32_t flags = s ? s->pipelineFlags : 0;
    auto tagger = std::make_unique<CPOSDisambiguator>();
    // The handle always names a model; stages built for tests may not.
    if (s && !s->posModelPath.empty()) ReadingFile(log, s->posModelPath, [&] { tagger->LoadModel(s->posModelPath); });
    tagger->logger = log;
    tagger->settings = s;
    auto pronunciation = std::make_unique<CPronunciationStage>((flags & DRAVIK_PIPELINE_PRONUNCIATION) != 0);
    // A failed load leaves here; the tagger and the pronunciation object go with their owners.
    if (s && (flags & DRAVIK_PIPELINE_LTS) != 0 && !s->ltsModelPath.empty())
        ReadingFile(log, s->ltsModelPath, [&] { pronunciation->LoadModel(s->ltsModelPath); });
    pronunciation->logger = log;
    pronunciation->settings = s;
    auto stage = std::make_unique<CCorrectionStage>(std::move(tagger), std::move(pronunciation), letters);
    stage->logger = log;
    stage->settings = s;
    return stage;
}

void CCorrectionStage::CorrectResults(CProcessText& sentence) {
    tagger_->Disambiguate(sentence);
    MergeMorphemes(sentence);
    PronounceUnanalysed(sentence);
    if (settings && (settings->lexiconFlags & DRAVIK_LEXICON_ARABIC) != 0) JoinArabicArticles(sentence);
}

std::string CCorrectionStage::ResolveWildcards(const std::string& tag, const std::string& reference) {
    if (tag.empty()) return tag;
    auto r = [&](size_t n) { return n < reference.size() ? reference[n] : '-'; };
    const char t0 = tag[0];
    const char r0 = r(0);
    if (t0 == 'N' && r0 == 'P') {
        // A noun after a pronoun takes the pronoun's tag, keeping its ezafe.
        std::string result = reference;
        if (tag.find('g') != std::string::npos) {
            if (result.size() < 6) result.resize(6, '-');
            result[5] = 'g';
        }
        return result;
    }
    // Per pair: which reference character fills the slot at position i.
    auto fill = [&](size_t i) -> char {
        if (t0 == r0) return r(i);
        if (t0 == 'P' && r0 == 'N') return i == 4 ? r(3) : '-';
        if (t0 == 'A' && r0 == 'N') return i == 6 ? r(5) : '-';
        if (t0 == 'M' && r0 == 'N') return i == 4 ? r(4) : i == 6 ? r(5) : '-';
        if (t0 == 'N' && r0 == 'A') return i == 4 ? r(4) : i == 5 ? r(6) : '-';
        if (t0 == 'P' && r0 == 'A') return i == 5 ? r(5) : '-';
        if (t0 == 'N' && r0 == 'M') return i == 4 ? r(4) : i == 5 ? r(6) : '-';
        return '*';
    };
    std::string result = tag;
    for (size_t i = 0; i < result.size(); ++i)
        if (result[i] == '*') result[i] = fill(i);
    return result;
}

void CCorrectionStage::MergeMorphemes(CProcessText& sentence) {
    try {
        auto& words = sentence.words;
        int splits = 0; // bound morphemes split off in this sentence
        for (size_t k = 0; k < words.size(); ++k) {
            CWordResult& word = *words[k];
            if (word.GetGroupCount() == 0) continue;
            const size_t count = word.GetAnalysisCount(0);
            if (count == 1) {
                if (word.GetCode(0, 0) == -1 && !word.GetPhones(0, 0).empty() && word.GetMarkedTag(0, 0).empty())
                    word.SetMarkedTag(0, 0, "Nc");
                continue;
            }
            if (count == 0 || StartsWith(word.GetMarkedTag(0, 0), "!")) continue;

            std::wstring text = word.GetAnalysisText(0, 0);
            std::wstring tag = word.GetTag(0, 0);
            std::wstring secondText = word.GetSecondText(0, 0);
            std::string phones = word.GetPhones(0, 0);
            std::string marked = word.GetMarkedTag(0, 0);
            size_t offset = text.size();
            size_t wordSplits = 0;
            bool merged = false;

            for (size_t a = 1; a < count; ++a) {
                if (word.GetCode(0, a) == kZwnjCode) continue;
                std::string partMarked = word.GetMarkedTag(0, a);
                if (StartsWith(partMarked, "!")) {
                    for (char& c : partMarked)
                        if (c == '*') c = '-';
                    CAnalysisValue part;
                    part.text = word.GetAnalysisText(0, a);
                    part.tag = word.GetTag(0, a);
                    part.code = word.GetCode(0, a);
                    part.phones = word.GetPhones(0, a);
                    part.markedTag = partMarked;
                    part.secondText = word.GetSecondText(0, a);
                    part.probability = word.GetProbability(0, a);
                    // The clitic's vowel merges into a stem that ends in one.
                    if (splits == 0 && !part.phones.empty() && IsVowelChar(part.phones[0]) && EndsWithVowel(phones) &&
                        phones.size() > 1)
                        part.phones = StripLeadingVowel(part.phones);
                    word.SetCode(0, 0, 0);
                    auto split = std::make_unique<CWordResult>(word.GetText(), word.GetFragmentIndex(),
                                                               word.SourceOffsetAt(offset), word.GetLanguage());
                    split->SetSourceEnd(word.GetSourceEnd());
                    split->AddGroup(part);
                    words.insert(words.begin() + static_cast<std::ptrdiff_t>(k + wordSplits + 1), std::move(split));
                    ++wordSplits;
                    ++splits;
                    offset += part.text.size();
                    continue;
                }
                text += L'+';
                tag += L'+';
                phones = JoinPhoneStrings(phones, word.GetPhones(0, a));
                text += word.GetAnalysisText(0, a);
                tag += word.GetTag(0, a);
                secondText += word.GetSecondText(0, a);
                marked = ResolveWildcards(partMarked, marked);
                merged = true;
            }
            if (merged) {
                word.SetCode(0, 0, 0);
                word.SetTag(0, 0, tag);
                word.SetPhones(0, 0, phones);
                word.SetAnalysisText(0, 0, text);
                word.SetSecondText(0, 0, secondText);
                word.SetMarkedTag(0, 0, marked);
            }
            for (size_t a = word.GetAnalysisCount(0); a-- > 1;) word.RemoveAnalysis(0, a);
        }
    } catch (...) {
        LogFailure(logger, std::current_exception(), L"unhandled exception.", FailureLine::kInsteadOfText);
    }
}

void CCorrectionStage::PronounceUnanalysed(CProcessText& sentence) {
    const bool useModel = settings && (settings->pipelineFlags & DRAVIK_PIPELINE_LTS) != 0 &&
                          pronunciation_->HasModel();
    for (auto& w : sentence.words) {
        CWordResult& word = *w;
        if (!word.HasFirstAnalysis() || word.GetFirstTag() != L"!") continue;
        const std::wstring text = word.GetText();
        if (text.empty()) continue;
        if (text.size() == 1) {
            std::optional<std::string> phones = letters_ ? letters_->Phones(static_cast<uint32_t>(text[0]))
                                                         : std::nullopt;
            word.SetFirstPhones(phones ? *phones : "_");
            continue;
        }
        // An abbreviation ("ق.ظ") is said by the names of its letters.
        if (IsDottedLetters(text)) {
            word.SetFirstPhones(SpellLetters(text));
            continue;
        }
        std::string phones;
        bool predicted = false;
        if (useModel) {
            try {
                phones = pronunciation_->Predict(text);
                predicted = true;
            } catch (...) {
                // One word the model cannot read must not silence the rest of
                // the sentence: it is spelled by the rules instead.
                LogFailure(logger, std::current_exception(), L"CPronunciationStage::Predict: unhandled exception.",
                           FailureLine::kInsteadOfText);
            }
        }
        if (!predicted) phones = pronunciation_->CorrectPhones(text);
        // A word read as nothing (marks alone) is said letter by letter
        // rather than passed over in silence.
        if (phones.empty()) phones = SpellLetters(text);
        word.SetFirstPhones(phones);
    }
}

std::string CCorrectionStage::SpellLetters(const std::wstring& text) const {
    std::string phones;
    for (wchar_t c : text) {
        const std::optional<std::string> letter = letters_ ? letters_->Phones(static_cast<uint32_t>(c)) : std::nullopt;
        if (!letter || letter->empty()) continue;
        if (!phones.empty()) phones += '_';
        phones += *letter;
    }
    return phones.empty() ? "_" : phones;
}

void CCorrectionStage::JoinArabicArticles(CProcessText& sentence) {
    auto& words = sentence.words;
    for (size_t j = 1; j < words.size(); ++j) {
        CWordResult& word = *words[j];
        const CWordResult& previous = *words[j - 1];
        if (!word.HasFirstAnalysis() || !previous.HasFirstAnalysis()) continue;
        if (!StartsWith(word.GetFirstMarkedTag(), "@") && word.GetFirstTag() != L"!") continue;
        if (!EndsWithVowel(previous.GetFirstPhones())) continue;
        std::string m = word.GetFirstPhones();
        const std::wstring t = word.GetText();
        if (t.empty() || t[0] != kAlef || m.size() < 2) continue;
        if (!StartsWith(m, "?a") && !StartsWith(m, "?e") && !StartsWith(m, "?o")) continue;
        m.erase(0, 2);
        if (t.size() > 2 && t[1] == kLam && StartsWith(m, "l") && IsSolarLetter(t[2])) {
            m.erase(0, 1);
            // The whole phone doubles: "s:" becomes "s:s:", not "ss:".
            if (!m.empty() && !IsVowelChar(m[0])) m.insert(0, m.substr(0, FirstPhoneLength(m)));
        }
        word.SetFirstPhones(m);
    }
}

} // namespace Dravik
