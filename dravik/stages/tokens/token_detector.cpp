#include "dravik/stages/tokens/token_detector.h"

#include <algorithm>
#include <exception>

#include "dravik/shared/logger/log_failure.h"
#include "dravik/shared/pipeline/process_text.h"
#include "dravik/shared/resources/letters_wrapper.h"
#include "dravik/shared/resources/resource_set.h"
#include "dravik/shared/script/dotted_letters.h"
#include "dravik/shared/script/persian_letters.h"
#include "dravik/shared/script/sentence_marks.h"
#include "dravik/shared/settings/settings.h"
#include "dravik/stages/tokens/token_classes.h"
#include "dravik/stages/tokens/trim_white_space.h"

namespace Dravik {
namespace {

constexpr wchar_t kTeh = 0x062A;
// A run of sentence marks is one token up to this length; a longer run goes
// on in further tokens, and the sentence still ends only after its last mark.
constexpr size_t kLongestMarkRun = 64;
// A written word longer than this many characters is read as several words,
// each with its own place in the text: the letter-to-sound model reads 49
// letters at a time, and every stage then takes a bounded word.
constexpr size_t kLongestWord = 48;

bool IsCombiningMark(uint32_t c) { return (c >= 0x064B && c <= 0x065F) || c == 0x0670; }

// Whether a Persian word ends before the character next for its length
// alone: a vowel mark stays with its letter, and only a run of marks makes a
// word longer, up to twice the length.
bool EndsPiece(const std::wstring& token, uint32_t next) {
    return token.size() >= 2 * kLongestWord || (token.size() >= kLongestWord && !IsCombiningMark(next));
}

bool IsTehMarbuta(wchar_t input) { return input == 0x0629 || input == 0x06C3 || input == 0xFE93 || input == 0xFE94; }
bool IsAlefWithHamza(wchar_t input) { return input == 0x0623 || input == 0x0625; }

std::wstring FirstTag(const CWordResult& w) { return w.HasFirstAnalysis() ? w.GetFirstTag() : std::wstring(); }

} // namespace

CTokenDetector::CTokenDetector(std::unique_ptr<CCharMapperWrapper> mapper) : charMapper(std::move(mapper)) {}

std::unique_ptr<CTokenDetector> CTokenDetector::Make(CResourceSet& resources, CLogger* log, CSettings* s) {
    auto detector = std::make_unique<CTokenDetector>(resources.TakeCharMapper());
    detector->logger = log;
    detector->settings = s;
    if (const CLettersWrapper* letters = resources.GetLettersDocument())
        detector->punctuation_ = BuildPunctuationTable(*letters);
    return detector;
}

void CTokenDetector::Begin(bool callbackRegistered) {
    sentenceBreaks = callbackRegistered ? 1 : 0;
    language = kPersian;
    contextBefore_ = 0;
    resumed_ = false;
    endAfterMarks_ = false;
}

void CTokenDetector::ResumeAfterCut(int32_t contextLength, int16_t runningLanguage) {
    contextBefore_ = std::max(contextLength, 0);
    language = runningLanguage;
    resumed_ = true;
    endAfterMarks_ = false;
}

TokenDetectionResult CTokenDetector::Detect(CProcessText& sentence, const wchar_t* chunk, int32_t length, int32_t index,
                                            int32_t offset) {
    SetText(chunk && length > 0 ? std::wstring_view(chunk, static_cast<size_t>(length)) : std::wstring_view());
    SetFragmentIndex(index);
    SetSourceOffset(offset);
    return TokensDetection(sentence);
}

void CTokenDetector::Append(Token& token, uint32_t m, int32_t at) const {
    auto put = [&](std::initializer_list<wchar_t> chars) {
        // Sources first: should the text's growth fail, every character
        // still has its source.
        for (wchar_t c : chars) {
            token.sources.push_back(at);
            token.text.push_back(c);
        }
    };
    if (token.charClass == TokenClass::kPersianLetters) {
        switch (m) {
        case 0xFDF2: put({0x0627, 0x0644, 0x0644, 0x0651, 0x0647}); return; // the ligature of Allah
        case 0xFEFB: put({0x0644, 0x0627}); return;                         // lam-alef
        case 0x06C0: put({0x0647, 0x0654}); return;                         // heh with hamza above
        case 0x06C3: put({kTeh}); return;                                   // teh marbuta goal
        case 0x00AC: put({kZwnj}); return;                                  // an old way to write the joiner
        case 0x0640: return;                                                // kashida only stretches a letter
        }
    } else if (m == 0x00AC) {
        return;
    }
    put({static_cast<wchar_t>(m)});
}

int16_t CTokenDetector::LanguageOf(uint16_t charClass) const {
    switch (charClass) {
    case TokenClass::kPersianLetters:
    case TokenClass::kPersianDigits: return kPersian;
    case TokenClass::kLatinLetters: return kEnglish;
    case TokenClass::kNumber:
    case TokenClass::kPunctuation:
        switch (settings ? settings->digits : 0) {
        case 0: return language;
        case 1: return kPersian;
        case 2: return kEnglish;
        default: return kUndecided;
        }
    default: return kUndecided;
    }
}

CTokenDetector::Following CTokenDetector::WhatFollows(size_t at) const {
    bool blank = false;
    for (size_t i = at; i < text.size(); ++i) {
        uint32_t code = static_cast<uint32_t>(text[i]);
        const uint16_t charClass = charMapper ? charMapper->Map(code, code) : TokenClass::kUnlisted;
        if (code == 0) continue; // dropped
        if (charClass == TokenClass::kSeparator) {
            blank = true;
            continue;
        }
        if (charClass == TokenClass::kPersianLetters || charClass == TokenClass::kLatinLetters)
            return blank ? Following::kBlankThenLetter : Following::kOther;
        if (!blank && (charClass == TokenClass::kNumber || charClass == TokenClass::kPersianDigits))
            return Following::kDigit;
        return Following::kOther;
    }
    return Following::kNothing;
}

uint16_t CTokenDetector::ClassAt(size_t at) const {
    if (at >= text.size()) return TokenClass::kSeparator;
    uint32_t code = static_cast<uint32_t>(text[at]);
    return charMapper ? charMapper->Map(code, code) : TokenClass::kUnlisted;
}

uint32_t CTokenDetector::MappedAt(size_t at) const {
    if (at >= text.size()) return 0;
    uint32_t code = static_cast<uint32_t>(text[at]);
    if (charMapper) charMapper->Map(code, code);
    return code;
}

size_t CTokenDetector::MarkAfterBlanks(size_t at) const {
    for (size_t i = at; i < text.size(); ++i) {
        uint32_t code = static_cast<uint32_t>(text[i]);
        const uint16_t charClass = charMapper ? charMapper->Map(code, code) : TokenClass::kUnlisted;
        if (code == 0) continue; // dropped
        if (charClass == TokenClass::kSeparator && !IsLineEnd(static_cast<wchar_t>(code))) continue;
        return IsSentenceMark(static_cast<wchar_t>(code)) ? i : text.size();
    }
    return text.size();
}

bool CTokenDetector::IsSilentMark(uint32_t mapped, size_t at) const {
    if (!punctuation_) return false;
    const PunctuationMark* mark = punctuation_->Find(static_cast<wchar_t>(mapped));
    if (!mark || mark->isRead) return false;
    const bool sign = mapped == L'-' || mapped == L'+' || mapped == 0x2212 || mapped == 0x2013;
    const uint16_t after = ClassAt(at + 1);
    return !(sign && (after == TokenClass::kNumber || after == TokenClass::kPersianDigits));
}

bool CTokenDetector::MarkAfterBlanksSaysNothing(size_t at) const {
    for (size_t i = at; i < text.size(); ++i) {
        uint32_t code = static_cast<uint32_t>(text[i]);
        const uint16_t charClass = charMapper ? charMapper->Map(code, code) : TokenClass::kUnlisted;
        if (code == 0) continue; // dropped
        if (charClass == TokenClass::kSeparator && !IsLineEnd(static_cast<wchar_t>(code))) continue;
        return charClass == TokenClass::kPunctuation &&
               (IsPauseMark(static_cast<wchar_t>(code)) || IsSilentMark(code, i));
    }
    return false;
}

bool CTokenDetector::IsLetterAt(size_t at) const {
    const uint16_t charClass = ClassAt(at);
    return charClass == TokenClass::kPersianLetters || charClass == TokenClass::kLatinLetters;
}

bool CTokenDetector::EndsSentence(const std::wstring& t, const CProcessText& sentence, size_t first,
                                  size_t next) const {
    if (t == L"\u061B") return true;
    if (!IsSentenceMarks(t)) return false;
    // A run of marks ends the sentence once, after its last mark, also
    // when it is longer than one token holds.
    if (MarkAfterBlanks(next) < text.size()) return false;
    if (AsksAQuestion(t)) return true;
    // A dot between letters with no blank after it belongs to the word
    // around it (an address, a file name), which goes on.
    if (t == L"." && first > 0 && IsLetterAt(first - 1) && IsLetterAt(next)) return false;
    const Following after = WhatFollows(next);
    // A mark before a blank and a word ends the sentence, after a number too.
    if (after == Following::kBlankThenLetter) return true;
    if (t.find_first_not_of(L'!') == std::wstring::npos) return after == Following::kNothing;
    // A point right before a digit is a decimal point (".5").
    if (after == Following::kDigit) return false;
    // A full stop after a number is a decimal point or part of a date.
    const auto& words = sentence.words;
    if (words.size() <= 1) return true;
    const std::wstring before = FirstTag(*words[words.size() - 2]);
    return before != L"#" && before != L"+";
}

bool CTokenDetector::EndsWithBlankLine(const Token& separator) {
    int lineEnds = 0;
    for (wchar_t c : separator.text) {
        if (c == L'\n' || c == L'\u2029') {
            if (++lineEnds == 2) return true;
        } else if (c != L'\r' && c != L' ' && c != L'\t') {
            lineEnds = 0; // a line of other marks between the two
        }
    }
    return false;
}

bool CTokenDetector::Emit(const Token& token, CProcessText& sentence, size_t next, bool mayEnd) {
    std::wstring buffer = token.text;
    wchar_t* trimmed = TrimWhiteSpace(buffer.data());
    const std::wstring t(trimmed);
    if (t.empty()) return false;
    const size_t lead = static_cast<size_t>(trimmed - buffer.data());
    const wchar_t firstInput = text[static_cast<size_t>(token.sources[lead])];
    const wchar_t lastInput = text[static_cast<size_t>(token.sources[lead + t.size() - 1])];

    language = LanguageOf(token.charClass);

    CAnalysisValue value;
    value.text = t;
    value.tag = std::wstring(1, static_cast<wchar_t>(token.charClass));
    auto word = std::make_unique<CWordResult>(value);
    // Each word points at its own first character in the caller's text, past
    // any joiner trimmed from its start.
    word->SetPosition(fragmentIndex, sourceOffset + token.sources[lead]);
    word->SetSourceEnd(sourceOffset + token.sources[lead + t.size() - 1] + 1);
    word->SetLanguage(language);

    if (token.charClass == TokenClass::kPersianLetters) {
        if (t.back() == kTeh && IsTehMarbuta(lastInput)) {
            // A final teh marbuta is read as heh: either the word becomes the
            // heh form, or the heh form is kept for the lexicon to try.
            std::wstring heh = t;
            heh.back() = kHeh;
            if (settings && settings->he2noqte == 0) {
                word->SetEnglishText(heh);
                word->SetFlag(1);
            } else {
                word->SetText(heh);
                word->SetAnalysisText(0, 0, heh);
            }
        } else if (t.front() == kAlef && IsAlefWithHamza(firstInput)) {
            // The map writes alef with hamza as plain alef; the word's own
            // first letter is kept as its hamza form for an exact look-up.
            // A word carries one flag, so a final teh marbuta wins.
            std::wstring hamza = t;
            hamza.front() = firstInput;
            word->SetEnglishText(hamza);
            word->SetFlag(2);
        }
    }

    sentence.words.push_back(std::move(word));

    if (!mayEnd || !sentenceBreaks) return false;
    const bool ends = EndsSentence(t, sentence, static_cast<size_t>(token.sources[lead]), next);
    const bool silent = t.size() == 1 && IsSilentMark(t[0], static_cast<size_t>(token.sources[lead]));
    if (token.charClass != TokenClass::kPunctuation || !(IsPauseMarks(t) || silent)) {
        endAfterMarks_ = false;
        return ends;
    }
    // Marks that pause, with nothing spoken between them ("!?.,;:", ". ,",
    // "!?»«!?"), make one pause, which a sentence's end among them would
    // make two; the marks after its end that say nothing (a closing quote)
    // go with it.
    if (MarkAfterBlanksSaysNothing(next)) {
        endAfterMarks_ = endAfterMarks_ || ends;
        return false;
    }
    const bool endsHere = ends || endAfterMarks_;
    endAfterMarks_ = false;
    return endsHere;
}

bool CTokenDetector::HoldsMoreMarks(const Token& token) {
    return token.charClass == TokenClass::kPunctuation && !token.text.empty() && IsSentenceMark(token.text[0]) &&
           token.text.size() < kLongestMarkRun;
}

bool CTokenDetector::GoesOn(const Token& token, uint32_t mapped, uint16_t charClass, size_t at,
                            const CDigitGroups& digits) const {
    if (charClass == token.charClass) {
        if (charClass == TokenClass::kPunctuation)
            return IsSentenceMark(static_cast<wchar_t>(mapped)) && HoldsMoreMarks(token);
        if (charClass == TokenClass::kPersianLetters) return !EndsPiece(token.text, mapped);
        return !digits.Full(token.text.size());
    }
    if (mapped != kFullStop) return false;
    // A dot between Latin letters with no blank after it belongs to the
    // English word: a web or e-mail address, a file name.
    if (token.charClass == TokenClass::kLatinLetters) return ClassAt(at + 1) == TokenClass::kLatinLetters;
    if (token.charClass != TokenClass::kPersianLetters) return false;
    // Dots between single Persian letters make one word, an abbreviation,
    // which keeps a dot after its last letter too ("ص.ب."), but not the
    // first mark of a run ("ق.ظ...").
    const std::wstring& t = token.text;
    if (t.size() != 1 && !(t.size() >= 2 && t[t.size() - 2] == kFullStop)) return false;
    if (ClassAt(at + 1) == TokenClass::kPersianLetters) return ClassAt(at + 2) != TokenClass::kPersianLetters;
    return t.size() >= 3 && !IsLetterAt(at + 1) && !IsSentenceMark(static_cast<wchar_t>(MappedAt(at + 1)));
}

void CTokenDetector::LogFailure(std::exception_ptr failure) const {
    Dravik::LogFailure(logger, failure, L"TokensDetection- unhandled exception. ", FailureLine::kInsteadOfText);
}

size_t CTokenDetector::RunAhead(size_t at, uint16_t charClass, size_t most) const {
    size_t count = 0;
    for (size_t i = at; i < text.size() && count < most; ++i) {
        uint32_t code = static_cast<uint32_t>(text[i]);
        const uint16_t k = charMapper ? charMapper->Map(code, code) : TokenClass::kUnlisted;
        if (code == 0) continue; // dropped
        if (k != charClass) break;
        ++count;
    }
    return count;
}

void CTokenDetector::StartToken(Token& token, uint16_t charClass, size_t at, CDigitGroups& digits) const {
    const bool digitClass = charClass == TokenClass::kNumber || charClass == TokenClass::kPersianDigits;
    if (!digitClass) {
        digits.Reset();
    } else if (charClass == token.charClass && digits.InLongRun()) {
        digits.NextPiece(RunAhead(at, charClass, CDigitGroups::kPieceAhead));
    } else {
        digits.StartRun(RunAhead(at, charClass, CDigitGroups::kLongestNumber + 1),
                        RunAhead(at, charClass, CDigitGroups::kPieceAhead));
    }
    token = Token {};
    token.charClass = charClass;
}

TokenDetectionResult CTokenDetector::TokensDetection(CProcessText& sentence) {
    const int32_t length = static_cast<int32_t>(text.size());
    // The marks read out follow the settings, which may have changed.
    if (punctuation_ && settings) punctuation_->Switch(*settings);
    // The start of a sentence that goes on from a cut only gives its words
    // what stands around them: it ends no sentence and counts for no bound.
    const int32_t contextEnd = std::min(contextBefore_, length);
    contextBefore_ = 0;
    if (length == 0) return {0, false};
    CSentenceCut cut;
    CDigitGroups digits;
    size_t contextWords = 0;
    Token current;
    uint32_t mapped = 0;
    current.charClass = charMapper ? charMapper->Map(static_cast<uint32_t>(text[0]), mapped) : TokenClass::kUnlisted;
    StartToken(current, current.charClass, 0, digits);

    // Makes the token ending before next a word; true when the sentence ended with it.
    const auto emit = [&](size_t next) {
        if (current.charClass == TokenClass::kSeparator || current.sources.empty()) return false;
        const int32_t start = current.sources.front();
        const bool context = start < contextEnd;
        const int16_t before = language;
        const size_t words = sentence.words.size();
        bool ended = false;
        try {
            ended = Emit(current, sentence, next, !context);
        } catch (...) {
            LogFailure(std::current_exception());
        }
        if (context) contextWords += sentence.words.size() - words;
        cut.Token(start, before);
        return ended;
    };

    for (int32_t i = 0; i < length; ++i) {
        try {
            uint32_t code = static_cast<uint32_t>(text[static_cast<size_t>(i)]);
            const uint16_t charClass = charMapper ? charMapper->Map(code, code) : TokenClass::kUnlisted;
            if (code == 0) continue; // dropped
            if (GoesOn(current, code, charClass, static_cast<size_t>(i), digits)) {
                Append(current, code, i);
                continue;
            }
            // Blanks between sentence marks are passed over: ". . ." is one
            // run, as "..." is. A line end keeps them apart.
            if (charClass == TokenClass::kSeparator && HoldsMoreMarks(current) &&
                !IsLineEnd(static_cast<wchar_t>(code))) {
                const size_t mark = MarkAfterBlanks(static_cast<size_t>(i));
                if (mark < text.size()) {
                    i = static_cast<int32_t>(mark) - 1;
                    continue;
                }
            }
            if (emit(static_cast<size_t>(i))) return cut.Made() ? cut.Result() : TokenDetectionResult {i, true};
            // An empty line ends a paragraph, and with it the sentence; the
            // next one starts at the line break.
            if (sentenceBreaks && current.charClass == TokenClass::kSeparator && !sentence.words.empty() &&
                !current.sources.empty() && current.sources.front() >= contextEnd && EndsWithBlankLine(current))
                return cut.Made() ? cut.Result() : TokenDetectionResult {current.sources.front(), true};
            if (cut.Made()) {
                if (cut.ContextEndsBefore(i)) return cut.Result();
            } else if (cut.HasTokens() && CSentenceCut::TooLong(sentence.words.size() - contextWords,
                                                                charClass == TokenClass::kSeparator)) {
                // Never before the chunk's first token: the cut belongs
                // where a token of the chunk ends.
                cut.Make(i);
            }
            StartToken(current, charClass, static_cast<size_t>(i), digits);
            Append(current, code, i);
        } catch (...) {
            LogFailure(std::current_exception());
        }
    }
    const bool ended = emit(text.size());
    if (cut.Made()) return cut.Result();
    if (ended) return {length, true};
    if (cut.HasTokens() && CSentenceCut::TooLong(sentence.words.size() - contextWords, false)) {
        cut.Make(length);
        return cut.Result();
    }
    return {length, false};
}

void CTokenDetector::Finish(CProcessText& sentence) {
    auto& words = sentence.words;
    // Numbers that start a sentence going on from a cut stand in the middle
    // of the text: they keep the language they were read in before it.
    if ((settings ? settings->digits : 0) == 0 && words.size() > 1 && !resumed_) {
        for (size_t i = 0; i < words.size(); ++i) {
            const std::wstring tag = FirstTag(*words[i]);
            if (tag == L"#" || tag == L"$") continue;
            const int16_t lang = words[i]->GetLanguage();
            if (lang != kUndecided)
                for (size_t j = 0; j < i; ++j) words[j]->SetLanguage(lang);
            break;
        }
    }
    if (words.size() >= 3) {
        for (size_t i = 2; i < words.size(); ++i) {
            if (FirstTag(*words[i - 1]) != L"$" || words[i - 1]->GetText() != L"'") continue;
            if (FirstTag(*words[i - 2]) != L"@" || FirstTag(*words[i]) != L"@") continue;
            const std::wstring joined = words[i - 2]->GetText() + L"'" + words[i]->GetText();
            words[i - 2]->SetText(joined);
            words[i - 2]->SetAnalysisText(0, 0, joined);
            words.erase(words.begin() + static_cast<std::ptrdiff_t>(i - 1),
                        words.begin() + static_cast<std::ptrdiff_t>(i + 1));
        }
    }
}

} // namespace Dravik
