#include "dravik/stages/templates/templates_detection.h"

#include <string>
#include <utility>

#include "dravik/shared/error/error.h"
#include "dravik/shared/script/sentence_marks.h"
#include "dravik/shared/settings/settings.h"
#include "dravik/shared/words/language.h"
#include "dravik/stages/templates/digit_value.h"
#include "platform/text/utf.h"

namespace Dravik {

namespace {

const std::wstring kDigitsTag = L"#";
const std::wstring kPersianDigitsTag = L"+";
const std::wstring kSymbolTag = L"$";
const std::wstring kOrdinalTag = L"Ordinal";

constexpr size_t kNumberPosition = 2; // the third template
// The longest run the templates are tried on: well past the longest number
// the scale words name, with its commas, sign and fraction. Matching may go
// back over the run for every character, and past a few thousand characters
// the expression library gives up with an exception that loses the whole
// sentence's numbers; a longer run is read word by word.
constexpr size_t kLongestTemplateText = 64;

std::wstring TagOf(const CWordResult& word) { return word.HasFirstAnalysis() ? word.GetTag(0, 0) : std::wstring(); }
bool IsDigitTag(const std::wstring& tag) { return tag == kDigitsTag || tag == kPersianDigitsTag; }
bool IsRunTag(const std::wstring& tag) { return IsDigitTag(tag) || tag == kSymbolTag; }

// Blanks make no word, so only the positions tell "12 %" from "12%": the
// second word must start where the first ends.
bool Touching(const CWordResult& left, const CWordResult& right) {
    return left.GetFragmentIndex() == right.GetFragmentIndex() &&
           static_cast<int64_t>(right.GetSourceOffset()) ==
               static_cast<int64_t>(left.GetSourceOffset()) + static_cast<int64_t>(left.GetText().size());
}

// Marks that open or close what stands around a number and are never part of
// a template: "(۲۵٪)", "«۱۴۰۲/۰۵/۱۲»", "ساعت ۱۰:۳۰.".
bool IsOpeningMark(const std::wstring& text) {
    static const std::wstring kMarks = L"([{«\"'“‘‹";
    return text.size() == 1 && kMarks.find(text[0]) != std::wstring::npos;
}
bool IsClosingMark(const std::wstring& text) {
    static const std::wstring kMarks = L".,\u060C;\u061B:!?\u061F)]}»\"'”’›…";
    return (text.size() == 1 && kMarks.find(text[0]) != std::wstring::npos) || IsSentenceMarks(text);
}

constexpr wchar_t kMinusSign = 0x2212;
constexpr wchar_t kEnDash = 0x2013;

// The text a token adds to a run: digits in ASCII, the Arabic comma and
// thousands separator as ",", the Arabic decimal separator as ".", the minus
// sign and the en dash as "-".
std::wstring RunPiece(const CWordResult& word) {
    const std::wstring text = word.GetText();
    if (IsDigitTag(TagOf(word))) return ToAsciiDigits(text);
    if (text == L"\u060C" || text == L"\u066C") return L",";
    if (text == L"\u066B") return L".";
    if (text.size() == 1 && (text[0] == kMinusSign || text[0] == kEnDash)) return L"-";
    return text;
}

// Whether the digits word i holds go on in a word right after it: a group
// of a long digit run that is not its last.
bool GroupFollows(const CProcessText::WordList& words, size_t i) {
    return i + 1 < words.size() && IsDigitTag(TagOf(*words[i])) && IsDigitTag(TagOf(*words[i + 1])) &&
           Touching(*words[i], *words[i + 1]);
}

// Whether a decimal point and digits stand right after word i.
bool DecimalPartFollows(const CProcessText::WordList& words, size_t i) {
    return i + 2 < words.size() && RunPiece(*words[i + 1]) == L"." && IsDigitTag(TagOf(*words[i + 2])) &&
           Touching(*words[i], *words[i + 1]) && Touching(*words[i + 1], *words[i + 2]);
}

bool IsMinusSignWord(const CWordResult& word) { return word.GetText() == std::wstring(1, kMinusSign); }

// A hyphen is a minus sign when it stands right before a number and not
// right after a word or number ("-5", "(-5)"; not "1398-1400", "الف-5").
bool IsSign(const CProcessText::WordList& words, size_t i) {
    if (i + 1 >= words.size() || !IsDigitTag(TagOf(*words[i + 1])) || !Touching(*words[i], *words[i + 1]))
        return false;
    if (IsMinusSignWord(*words[i])) return true;
    if (words[i]->GetText() != L"-") return false;
    return i == 0 || !Touching(*words[i - 1], *words[i]) || TagOf(*words[i - 1]) == kSymbolTag;
}

// The endings that make an ordinal of the number they are written onto
// ("۲۱ام", "۳م", "۳امین", "۲مین").
bool IsOrdinalEnding(const std::wstring& text, bool& superlative) {
    superlative = text == L"\u0627\u0645\u06CC\u0646" || text == L"\u0645\u06CC\u0646";
    return superlative || text == L"\u0627\u0645" || text == L"\u0645";
}

// A digit string that starts with a zero and is longer than three digits is
// a telephone or code number.
bool IsCodeNumber(const std::wstring& text) {
    if (text.size() <= 3 || DigitValue(text.front()) != 0) return false;
    for (wchar_t c : text)
        if (DigitValue(c) < 0) return false;
    return true;
}

// Two words of one fragment with nothing between them.
bool Adjacent(const CWordResult& left, const CWordResult& right) {
    return left.GetFragmentIndex() == right.GetFragmentIndex() && left.GetSourceEnd() == right.GetSourceOffset();
}

bool IsLetterWord(const CWordResult& word) {
    const std::wstring tag = TagOf(word);
    return tag == L"!" || tag == L"@";
}

// A dot with a word of the kind asked for right before and right after it,
// no blank on either side.
bool IsDotBetween(const CProcessText::WordList& words, size_t i, bool (*kind)(const CWordResult&)) {
    if (i == 0 || i + 1 >= words.size() || words[i]->GetText() != L".") return false;
    return kind(*words[i - 1]) && kind(*words[i + 1]) && Adjacent(*words[i - 1], *words[i]) &&
           Adjacent(*words[i], *words[i + 1]);
}

// A dot between letters with no blank on either side belongs to the word it
// stands in (an address, a file name) and ends no sentence. Between Latin
// letters, or between single Persian letters (an abbreviation), the tokens
// made it part of the word; beside a longer Persian word it is a word of its
// own, read "noqte".
bool IsDotInsideWord(const CProcessText::WordList& words, size_t i) { return IsDotBetween(words, i, IsLetterWord); }

bool IsPersianNumber(const CWordResult& word) { return IsDigitTag(TagOf(word)) && word.GetLanguage() == kPersian; }

// A dot between digit groups that no template took ("1.2.3", "192.168.0.1")
// ends no sentence: the groups are numbers read one after another.
bool IsDotBetweenDigits(const CProcessText::WordList& words, size_t i) {
    return IsDotBetween(words, i, IsPersianNumber);
}

// "1.000.000": dots between groups of three digits, two of them at least,
// separate the thousands; a single one ("1.500") is a decimal point.
std::optional<std::wstring> WithThousandsCommas(const std::wstring& text) {
    static const boost::wregex kDottedThousands(L"[-+]?[0-9]{1,3}(\\.[0-9]{3}){2,}");
    if (!boost::regex_match(text, kDottedThousands)) return std::nullopt;
    std::wstring commas = text;
    for (wchar_t& c : commas)
        if (c == L'.') c = L',';
    return commas;
}

const CSettings& Checked(const CSettings* settings) {
    if (!settings) throw Dravik::CError("Error(CTemplatesDetection::Detect): the settings were not given.");
    return *settings;
}

} // namespace

CTemplatesDetection::CTemplatesDetection(std::unique_ptr<IPunctuationReadings> table) : punctuation(std::move(table)) {
    numberTemplate_ = {boost::wregex(L"([-+]?)(\\d{1,3}(,\\d{3})*)"), L"Number"};
    // One digit is a number too ("-5"), and so is a fraction without its
    // integer part (".5").
    floatTemplate_ = {boost::wregex(L"([-+]?)([0-9,]*)(\\.?)([0-9]+)([eE]([-+]?[0-9]+))?"), L"Float"};
    AddTemplates();
    AddAbbreviations();
}

CTemplatesDetection::~CTemplatesDetection() = default;

void CTemplatesDetection::AddTemplates() {
    const auto add = [this](const wchar_t* expression, const wchar_t* name) {
        templateList.push_back({boost::wregex(expression), name});
    };
    add(L"([+]?)([0-9]+)(\\.?)([0-9]*)[%\u066A]", L"Percent");
    add(L"\\$([+]?)([0-9,]+)(\\.?)([0-9]*)", L"Money");
    add(L"((12|13|14|18|19|20)?\\d\\d)[- /.](0?[1-9]|[12][0-9]|3[01])[- /.](0?[1-9]|[12][0-9]|3[01])", L"Date");
    add(L"(0?[1-9]|[12][0-9]|3[01])[- /.](0?[1-9]|[12][0-9]|3[01])[- /.]((14|13|12|19|20)?\\d\\d)", L"Date");
    add(L"(1?[0-9]|2[0-3]):([0-5]?[0-9])(:([0-5]?[0-9]))?", L"Time");
    add(L"([0-9]+)/([0-9]+)", L"Rational");
    add(L"([0-9]+-)+([0-9]+)", L"MixNumber");
}

void CTemplatesDetection::AddAbbreviations() {
    abbreviations.push_back({L"(\u0635)",
                             L"\u0635\u0644\u06CC\u200C\u0627\u0644\u0644\u0647\u200C\u0639\u0644\u06CC\u0647\u200C"
                             L"\u0648\u0622\u0644\u0647",
                             "sallalla:ho?alayhe_va_?a:le"});
    abbreviations.push_back(
        {L"(\u0633)", L"\u0633\u0644\u0627\u0645\u200C\u0627\u0644\u0644\u0647\u200C\u0639\u0644\u06CC\u0647\u0627",
         "sala:molla:h_?alayha:"});
    abbreviations.push_back(
        {L"(\u0639)", L"\u0639\u0644\u06CC\u0647\u200C\u0627\u0644\u0633\u0644\u0627\u0645", "?alayhessala:m"});
}

void CTemplatesDetection::EnsureNumberTemplate() {
    // Picked again whenever the switch changes, so the expression and the
    // reader of template 3 always agree.
    const TemplateEntry& wanted = settings && settings->templateActive == 1 ? numberTemplate_ : floatTemplate_;
    if (templateList.size() < 8) {
        templateList.insert(templateList.begin() + kNumberPosition, wanted);
    } else if (templateList[kNumberPosition].name != wanted.name) {
        templateList[kNumberPosition] = wanted;
    }
}

void CTemplatesDetection::ApplyPunctuationMode() {
    if (punctuation && settings) punctuation->ApplyPunctuationMode(*settings);
}

void CTemplatesDetection::SwitchPunctuation(const CSettings& given) {
    if (punctuation) punctuation->ApplyPunctuationMode(given);
}

void CTemplatesDetection::Run(CProcessText& sentence, bool lastChunkWasOneCharacter) {
    Detect(sentence, lastChunkWasOneCharacter);
}

void CTemplatesDetection::Detect(CProcessText& sentence, bool singleCharacterInput) {
    const CSettings& current = Checked(settings);
    pronunciation.punctuationMode = current.punctuationMode;
    pronunciation.templateActive = current.templateActive;
    pronunciation.logger = logger;
    EnsureNumberTemplate();
    JoinOrdinals(sentence.words);
    if (current.templateActive > 0) TemplatePass(sentence.words);
    ReadingPass(sentence.words, singleCharacterInput);
}

void CTemplatesDetection::JoinOrdinals(CProcessText::WordList& words) const {
    for (size_t i = 0; i + 1 < words.size(); ++i) {
        CWordResult& number = *words[i];
        const CWordResult& ending = *words[i + 1];
        bool superlative = false;
        if (!IsDigitTag(TagOf(number)) || number.GetLanguage() != kPersian || TagOf(ending) != L"!" ||
            !Touching(number, ending) || !IsOrdinalEnding(ending.GetText(), superlative))
            continue;
        const std::wstring digits = number.GetText();
        const std::wstring text = digits + ending.GetText();
        number.SetText(text);
        number.SetAnalysisText(0, 0, text);
        number.SetTag(0, 0, kOrdinalTag);
        number.SetPhones(0, 0, pronunciation.ReadOrdinal(digits, superlative));
        number.SetMarkedTag(0, 0, "Mo");
        if (ending.GetSourceEnd() >= 0) number.SetSourceEnd(ending.GetSourceEnd());
        words.erase(words.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    }
}

bool CTemplatesDetection::MatchTemplates(const std::wstring& text, size_t& index, CTemplateMatch& groups) const {
    for (size_t k = 0; k < templateList.size(); ++k) {
        boost::wsmatch match;
        if (!boost::regex_match(text, match, templateList[k].expression)) continue;
        std::vector<std::wstring> captured;
        captured.reserve(match.size());
        for (size_t g = 0; g < match.size(); ++g)
            captured.push_back(match[g].matched ? match[g].str() : std::wstring());
        index = k;
        groups = CTemplateMatch(std::move(captured));
        return true;
    }
    return false;
}

std::optional<CTemplatesDetection::RunMatch> CTemplatesDetection::MatchRun(const CProcessText::WordList& words,
                                                                           size_t first, size_t run) const {
    const auto tryPart = [&](size_t start, size_t count, size_t trailing) -> std::optional<RunMatch> {
        RunMatch m;
        m.start = start;
        m.count = count;
        m.trailing = trailing;
        for (size_t k = start; k < start + count; ++k) {
            m.text += RunPiece(*words[k]);
            if (m.text.size() > kLongestTemplateText) return std::nullopt;
        }
        if (MatchTemplates(m.text, m.templateIndex, m.groups)) return m;
        const std::optional<std::wstring> thousands = WithThousandsCommas(m.text);
        if (!thousands || !MatchTemplates(*thousands, m.templateIndex, m.groups)) return std::nullopt;
        m.text = *thousands;
        return m;
    };
    if (auto whole = tryPart(first, run, 0)) return whole;

    // A number inside brackets or quotes or before a full stop is still a
    // number: try again without the marks around it, which stay words.
    size_t leading = 0;
    while (leading < run && TagOf(*words[first + leading]) == kSymbolTag &&
           IsOpeningMark(words[first + leading]->GetText()))
        ++leading;
    size_t trailing = 0;
    while (leading + trailing < run && TagOf(*words[first + run - 1 - trailing]) == kSymbolTag &&
           IsClosingMark(words[first + run - 1 - trailing]->GetText()))
        ++trailing;
    const size_t core = run - leading - trailing;
    if (leading + trailing == 0 || core < 2) return std::nullopt;
    return tryPart(first + leading, core, trailing);
}

void CTemplatesDetection::TemplatePass(CProcessText::WordList& words) const {
    size_t i = 0;
    while (i < words.size()) {
        const CWordResult& word = *words[i];
        const std::wstring tag = TagOf(word);
        if (!IsRunTag(tag) || word.GetLanguage() != kPersian || i + 1 >= words.size()) {
            ++i;
            continue;
        }
        const std::wstring next = TagOf(*words[i + 1]);
        // A hyphen that joins a word to a number is no sign of it.
        const bool joiningHyphen = word.GetText() == L"-" && tag == kSymbolTag && !IsSign(words, i);
        // The tokens read a long digit run in groups, and no template takes
        // the run whole: what stands around it changes nothing of how it is
        // read. A sign or a bracket before it is read by itself, and only a
        // decimal part joins its last group, read with it as after the same
        // digits alone ("...345.5" as "45.5").
        const bool beforeGroups = IsDigitTag(tag) ? GroupFollows(words, i)
                                                  : tag == kSymbolTag && IsDigitTag(next) && GroupFollows(words, i + 1);
        const bool lastGroup = IsDigitTag(tag) && i > 0 && GroupFollows(words, i - 1);
        const bool runStarts = ((IsDigitTag(tag) && next == kSymbolTag && !IsMinusSignWord(*words[i + 1])) ||
                                (tag == kSymbolTag && IsDigitTag(next) && !joiningHyphen)) &&
                               Touching(word, *words[i + 1]) && !beforeGroups &&
                               (!lastGroup || DecimalPartFollows(words, i));
        if (!runStarts) {
            if (tag == kSymbolTag) ReadAbbreviation(words, i);
            ++i;
            continue;
        }

        size_t run = 2;
        // A minus sign only ever starts a number: "5−3" is five and minus three.
        while (i + run < words.size() && IsRunTag(TagOf(*words[i + run])) && !IsMinusSignWord(*words[i + run]) &&
               Touching(*words[i + run - 1], *words[i + run]))
            ++run;

        const std::optional<RunMatch> match = MatchRun(words, i, run);
        if (!match) {
            i += run; // none of its words starts another run
            continue;
        }
        CWordResult& merged = *words[match->start];
        const int32_t end = words[match->start + match->count - 1]->GetSourceEnd();
        if (end > merged.GetSourceEnd()) merged.SetSourceEnd(end);
        merged.SetText(match->text);
        merged.SetAnalysisText(0, 0, match->text);
        merged.SetTag(0, 0, templateList[match->templateIndex].name);
        words.erase(words.begin() + static_cast<std::ptrdiff_t>(match->start) + 1,
                    words.begin() + static_cast<std::ptrdiff_t>(match->start + match->count));
        merged.SetPhones(
            0, 0, pronunciation.ReadTemplate(match->text, match->groups, static_cast<int>(match->templateIndex) + 1));
        merged.SetMarkedTag(0, 0, "Mc");
        i = match->start + 1 + match->trailing;
    }
}

void CTemplatesDetection::ReadDotInsideWord(CWordResult& dot) const {
    const std::optional<PunctuationReading> entry = punctuation ? punctuation->Find(L'.') : std::nullopt;
    dot.SetLanguage(kPersian);
    dot.SetTag(0, 0, L"Normalize");
    dot.SetPhones(0, 0, entry ? entry->persianReading : std::string());
    // Read like a conjunction between the parts, which takes no ezafe.
    dot.SetMarkedTag(0, 0, "Cc");
}

void CTemplatesDetection::ReadDotBetweenDigits(CWordResult& dot) const {
    const std::optional<PunctuationReading> entry = punctuation ? punctuation->Find(L'.') : std::nullopt;
    dot.SetLanguage(kPersian);
    dot.SetTag(0, 0, L"Normalize");
    // A word's pause, where a full stop would end the sentence; the mark's
    // word when marks are read out.
    dot.SetPhones(0, 0, entry && entry->isOn ? entry->persianReading : std::string("_"));
    dot.SetMarkedTag(0, 0, "Cc");
}

void CTemplatesDetection::ReadAbbreviation(CProcessText::WordList& words, size_t open) const {
    if (open + 2 >= words.size()) return;
    const std::wstring opening = words[open]->GetText();
    const std::wstring closing = words[open + 2]->GetText();
    if (opening.empty() || opening[0] != L'(' || TagOf(*words[open + 2]) != kSymbolTag || closing.empty() ||
        closing[0] != L')')
        return;
    CWordResult& inner = *words[open + 1];
    if (!inner.HasFirstAnalysis()) return;
    const std::wstring text = L"(" + inner.GetText() + L")";
    for (const AbbreviationEntry& entry : abbreviations) {
        if (entry.abbreviation != text) continue;
        inner.SetTag(0, 0, L"Normalize");
        inner.SetPhones(0, 0, entry.phones);
        inner.SetMarkedTag(0, 0, "Nc-s");
        return;
    }
}

void CTemplatesDetection::ReadingPass(CProcessText::WordList& words, bool singleCharacterInput) const {
    const bool oneWord = words.size() == 1;
    for (size_t index = 0; index < words.size(); ++index) {
        CWordResult& word = *words[index];
        if (!word.HasFirstAnalysis()) continue;
        const std::wstring tag = word.GetTag(0, 0);
        const int16_t language = word.GetLanguage();

        if (language == kPersian && IsDigitTag(tag)) {
            const std::wstring text = word.GetText();
            word.SetPhones(0, 0,
                           IsCodeNumber(text) ? pronunciation.ReadDigitByDigit(text)
                                              : pronunciation.ReadNumber(text, true, true));
            continue;
        }
        if (tag != kSymbolTag) continue;
        if (IsDotInsideWord(words, index)) {
            ReadDotInsideWord(word);
            continue;
        }
        if (IsDotBetweenDigits(words, index)) {
            ReadDotBetweenDigits(word);
            continue;
        }
        if (IsSign(words, index)) {
            // A sign no template took ("-5%") is still read before its number.
            word.SetLanguage(kPersian);
            word.SetPhones(0, 0, CTemplatesPronunciation::kMinusWord);
            continue;
        }

        // A run of sentence marks is one word: the marks read out are words
        // apart, and those that are not pause once between them.
        std::string phones;
        for (wchar_t c : word.GetText()) {
            const std::optional<PunctuationReading> entry = punctuation ? punctuation->Find(c) : std::nullopt;
            const bool isOn = entry && entry->isOn;
            if ((oneWord && singleCharacterInput) || isOn) {
                if (!entry) continue;
                if (language == kPersian) {
                    if (!phones.empty() && phones.back() != '_') phones += '_';
                    phones += entry->persianReading;
                } else {
                    if (!phones.empty()) phones += ' ';
                    phones += entry->englishReading;
                }
                continue;
            }
            word.SetLanguage(kPersian);
            if (language == kPersian && IsPauseMark(c) && (phones.empty() || phones.back() != '_')) phones += "_";
        }
        if (language == kPersian) {
            word.SetPhones(0, 0, phones);
        } else {
            word.SetEnglishText(kel::text::Utf8ToWide(phones));
        }
    }
}

} // namespace Dravik
