#include "dravik/stages/ezafe/genitive_detector.h"

#include <exception>

#include "dravik/shared/logger/log_failure.h"
#include "dravik/shared/phones/phone_strings.h"
#include "dravik/shared/pipeline/process_text.h"
#include "dravik/shared/script/persian_letters.h"
#include "dravik/shared/settings/settings.h"
#include "platform/text/utf.h"

namespace Dravik {

namespace {

constexpr wchar_t kKasra = 0x0650;

std::string MarkedTagOf(const CWordResult& word) {
    return word.HasFirstAnalysis() ? word.GetFirstMarkedTag() : std::string();
}

// Where "g" goes: after the number of a noun or numeral, one place further
// for an adjective or pronoun, at the end of an adverb's places.
size_t GenitivePlace(char category) {
    switch (category) {
    case 'A':
    case 'P': return 5;
    case 'R': return 7;
    default: return 4; // N and M
    }
}

// Letters and marks of the Arabic script, its digits and punctuation excepted.
bool IsLetterOrMark(wchar_t c) {
    return (c >= 0x0621 && c <= 0x065F) || (c >= 0x066E && c <= 0x06D5) || (c >= 0x06FA && c <= 0x06FF);
}

// A written word too long to read whole is cut into words that touch, letter
// against letter; nothing else puts two Persian words together without a
// blank, a joiner or a mark between them.
bool ContinuesInto(const CWordResult& word, const CWordResult& next) {
    const std::wstring left = word.GetText();
    const std::wstring right = next.GetText();
    return !left.empty() && !right.empty() && word.GetFragmentIndex() == next.GetFragmentIndex() &&
           word.GetSourceEnd() >= 0 && word.GetSourceEnd() == next.GetSourceOffset() && IsLetterOrMark(left.back()) &&
           IsLetterOrMark(right.front());
}

} // namespace

std::unique_ptr<CGenitiveDetector> CGenitiveDetector::Make(CLogger* log, CSettings* s) {
    auto stage = std::make_unique<CGenitiveDetector>();
    stage->logger = log;
    stage->settings = s;
    // The handle always names a tree; stages built for tests may not.
    if (s && !s->ezafeTreePath.empty()) stage->LoadModel(s->ezafeTreePath);
    return stage;
}

void CGenitiveDetector::LoadModel(const std::wstring& path) {
    // The tree reader's texts do not say which file they could not take.
    Dravik::ReadingFile(logger, path, [&] { predictor_.Load(kel::text::WideToUtf8(path)); });
}

void CGenitiveDetector::GenitiveDetection(CProcessText& sentence) {
    // The last word never takes the ezafe.
    for (size_t i = 0; i + 1 < sentence.words.size(); ++i) {
        try {
            const std::optional<CEzafePredictor::Context> context = ContextOf(sentence, i);
            if (!context) continue;
            CWordResult& word = *sentence.words[i];
            bool decidedByRule = false;
            if (predictor_.Predict(word.GetText(), word.GetFirstPhones(), *context, decidedByRule, NextText(sentence, i)))
                AddEzafe(word);
        } catch (...) {
            LogFailure(logger, std::current_exception(), L"GenitiveDetection- unhandled exception. ",
                       FailureLine::kInsteadOfText);
        }
    }
}

std::optional<CEzafePredictor::Context> CGenitiveDetector::ContextOf(const CProcessText& sentence, size_t i) {
    const CWordResult& word = *sentence.words[i];
    if (!word.HasFirstAnalysis()) return std::nullopt;
    if (word.GetCode(0, 0) == -1 && word.GetFirstTag() != L"!") return std::nullopt;
    if (i + 1 < sentence.words.size()) {
        const CWordResult& next = *sentence.words[i + 1];
        if (next.HasFirstAnalysis() && next.GetFirstTag() == L"@") return std::nullopt;
        // No ezafe inside one written word.
        if (ContinuesInto(word, next)) return std::nullopt;
    }
    const std::string tag = word.GetFirstMarkedTag();
    if (tag.empty() || std::string("NARPM").find(tag[0]) == std::string::npos) return std::nullopt;

    CEzafePredictor::Context context;
    for (size_t k = 0; k < CEzafePredictor::kContextSize; ++k) {
        const ptrdiff_t at = static_cast<ptrdiff_t>(i + k) - static_cast<ptrdiff_t>(CEzafePredictor::kSelf);
        const bool inside = at >= 0 && at < static_cast<ptrdiff_t>(sentence.words.size());
        context[k] = inside ? MarkedTagOf(*sentence.words[static_cast<size_t>(at)]) : "X";
    }
    return context;
}

std::wstring CGenitiveDetector::NextText(const CProcessText& sentence, size_t i) {
    return i + 1 < sentence.words.size() ? sentence.words[i + 1]->GetText() : std::wstring();
}

void CGenitiveDetector::AddEzafe(CWordResult& word) {
    const std::string tag = word.GetFirstMarkedTag();
    if (tag.find('g') != std::string::npos) return;
    const std::wstring text = word.GetText();
    if (!text.empty() && text.back() == kAlef) return;
    // A written kasra, or a written ی read "ye", is the ezafe already: only
    // the tag says so.
    const std::string phones = word.GetFirstPhones();
    if ((text.empty() || text.back() != kKasra) && !CEzafePredictor::PhonesCarryEzafe(text, phones))
        word.SetFirstPhones(WithEzafePhones(phones));
    word.SetMarkedTag(0, 0, WithGenitiveMark(tag));
}

std::string CGenitiveDetector::WithEzafePhones(const std::string& phones) {
    if (!EndsWithVowel(phones)) return phones + "e";
    const char last = phones.back();
    return phones + (last == 'e' || last == 'i' ? "ye" : "?e");
}

std::string CGenitiveDetector::WithGenitiveMark(const std::string& markedTag) {
    if (markedTag.empty()) return markedTag;
    const size_t place = GenitivePlace(markedTag[0]);
    std::string tag = markedTag;
    if (tag.size() <= place) tag.resize(place + 1, '-');
    tag[place] = 'g';
    return tag;
}

} // namespace Dravik
