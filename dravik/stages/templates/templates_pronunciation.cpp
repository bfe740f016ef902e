#include "dravik/stages/templates/templates_pronunciation.h"

#include <algorithm>
#include <string>

#include "dravik/shared/logger/log_failure.h"
#include "dravik/shared/phones/phone_strings.h"
#include "dravik/stages/templates/digit_value.h"

namespace Dravik {

namespace {

// 1 to 19.
const char* const kOnesWords[] = {
    "",    "yec",     "do",        "se",     "c:aha:r",    "panj:",    "s:es:",     "haft",   "has:t",   "noh",
    "dah", "ya:zdah", "dava:zdah", "sizdah", "c:aha:rdah", "pa:nzdah", "s:a:nzdah", "hefdah", "hej:dah", "nuzdah",
};
// 20 to 90, by tens.
const char* const kTensWords[] = {"", "", "bist", "si", "c:ehel", "panj:a:h", "s:ast", "hafta:d", "has:ta:d", "navad"};
// 100 to 900, by hundreds.
const char* const kHundredsWords[] = {"",        "sad",      "devist",  "sisad",    "c:aha:rsad",
                                      "pa:nsad", "s:es:sad", "haftsad", "has:tsad", "nohsad"};
// Powers of a thousand, from a thousand up; a longer number starts again.
const char* const kScaleWords[] = {"heza:r", "milyun", "milya:rd", "bilyun", "bilya:rd", "trilyun", "trilya:rd"};

constexpr char kZero[] = "sefr";
constexpr char kLeadingZero[] = "sefr_";
constexpr char kMinus[] = "manfiye";
constexpr char kMinusPause[] = "manfiye_";
constexpr char kPlus[] = "mosbate";
constexpr char kAnd[] = "o";
constexpr char kAndPause[] = "o_";
constexpr char kEzafe[] = "e_";
constexpr char kEzafeAfterVowel[] = "ye_";
constexpr char kOrdinal[] = "om";
constexpr char kOneThousand[] = "yecheza:r";
constexpr char kPoint[] = "_momayez_";
constexpr char kPointFirst[] = "momayez_";
constexpr char kPointHalf[] = "_momayez_nim";
constexpr char kToThePower[] = "_betava:ne_";
constexpr char kPercentWord[] = "_darsad";
constexpr char kDollarWord[] = "_dola:r";
constexpr char kMinutes[] = "_daqiqe";
constexpr char kSeconds[] = "_sa:niye";
constexpr char kDash[] = "_xate_tire_";
constexpr char kPause[] = "_";
constexpr char kUpTo[] = "_ta:_";
constexpr size_t kLongestRangeEnd = 7; // digits; below ten million
constexpr char kSuperlative[] = "in";

const char* Word(const char* const* table, size_t size, int64_t index) {
    return index >= 0 && static_cast<size_t>(index) < size ? table[index] : "";
}
const char* Ones(int64_t v) { return Word(kOnesWords, std::size(kOnesWords), v); }
const char* Tens(int64_t q) { return Word(kTensWords, std::size(kTensWords), q); }
const char* Hundreds(int64_t q) { return Word(kHundredsWords, std::size(kHundredsWords), q); }

std::wstring WithoutCommas(std::wstring text) {
    text.erase(std::remove(text.begin(), text.end(), L','), text.end());
    return text;
}

// The ezafe between the parts of a date: after a vowel it takes the glide,
// as the language always says it ("se-ye", "do-ye").
std::string WithEzafe(const std::string& phones) {
    if (EndsWithVowel(phones)) return phones + kEzafeAfterVowel;
    return JoinPhoneStrings(phones, kEzafe);
}

int32_t Value(const std::wstring& text) { return DigitTextValue(text); }

} // namespace

std::string CTemplatesPronunciation::ReadGroup(int32_t value, size_t digits, bool zeroWord) const {
    if (value == 0) return zeroWord ? kZero : "";
    if (value >= 1 && value <= 19) return Ones(value);
    // A value below 1000 has no word above the hundreds; a longer digit
    // count only adds leading zeros.
    digits = std::min<size_t>(digits, 10);
    std::string result;
    int64_t rest = value < 0 ? -static_cast<int64_t>(value) : value;
    for (size_t place = digits; place-- > 0;) {
        int64_t power = 1;
        for (size_t i = 0; i < place; ++i) power *= 10;
        const int64_t digit = rest / power;
        const int64_t below = rest % power;
        if (digit != 0) {
            const bool teen = place == 1 && digit == 1;
            const char* word = teen         ? Ones(10 + below)
                               : place == 0 ? Ones(digit)
                               : place == 1 ? Tens(digit)
                               : place == 2 ? Hundreds(digit)
                                            : "";
            AppendPhoneString(result, kAnd);
            result += word;
            if (teen) break;
        }
        rest = below;
    }
    return result;
}

std::string CTemplatesPronunciation::ReadNumber(std::wstring_view text, bool readZeros, bool dropLeadingOne) const {
    if (DigitTextValue(text) == 0) {
        if (!readZeros) return "";
        std::string zeros;
        for (size_t i = 0; i < text.size(); ++i) {
            if (i > 0) zeros += kPause;
            zeros += kZero;
        }
        return zeros;
    }

    std::string prefix;
    std::wstring_view rest = text;
    if (!rest.empty() && rest.front() == L'-') {
        prefix += kMinus;
        rest.remove_prefix(1);
    } else if (!rest.empty() && rest.front() == L'+') {
        prefix += kPlus;
        rest.remove_prefix(1);
    }
    // Leading zeros of any script ("007", "۰۰۷").
    while (!rest.empty() && DigitValue(rest.front()) == 0) {
        rest.remove_prefix(1);
        if (readZeros) prefix += kLeadingZero;
    }

    std::string result;
    const size_t groups = (rest.size() + 2) / 3;
    size_t start = 0;
    for (size_t g = 0; g < groups; ++g) {
        const size_t length = g == 0 ? rest.size() - 3 * (groups - 1) : 3;
        const std::wstring_view piece = rest.substr(start, length);
        start += length;
        const std::string reading = ReadGroup(DigitTextValue(piece), piece.size(), false);
        // Joined in place: a run of digits of any length is read in one pass.
        if (!reading.empty()) AppendPhoneString(result, kAnd);
        result += reading;
        const size_t following = groups - 1 - g;
        if (!reading.empty() && following > 0) result += kScaleWords[(following - 1) % std::size(kScaleWords)];
    }

    prefix += result;
    if (dropLeadingOne && prefix.compare(0, sizeof(kOneThousand) - 1, kOneThousand) == 0) prefix.erase(0, 3);
    return prefix;
}

std::string CTemplatesPronunciation::ReadOrdinal(std::wstring_view digits, bool superlative) const {
    std::string cardinal = ReadNumber(digits, false, true);
    if (cardinal.empty()) cardinal = kZero;
    // Two and three double their glide: dovvom, sevvom.
    const auto endsWith = [&](const char* word) {
        const size_t n = std::char_traits<char>::length(word);
        return cardinal.size() >= n && cardinal.compare(cardinal.size() - n, n, word) == 0;
    };
    std::string ordinal = endsWith("do") || endsWith("se") ? cardinal + "vvom" : JoinPhoneStrings(cardinal, kOrdinal);
    if (superlative) ordinal += kSuperlative;
    return ordinal;
}

std::string CTemplatesPronunciation::ReadDigitByDigit(std::wstring_view digits) const {
    std::string result;
    size_t rest = digits.size();
    size_t at = 0;
    while (rest > 0) {
        // The first group of four holds the prefix (0912, 0098); a last digit
        // left alone joins the group before it.
        size_t group = at == 0 ? std::min<size_t>(4, rest) : (rest == 4 ? 4 : std::min<size_t>(3, rest));
        if (rest - group == 1) ++group;
        if (!result.empty()) result += kPause;
        for (size_t k = at; k < at + group; ++k) result += ReadGroup(std::max(DigitValue(digits[k]), 0), 1, true);
        at += group;
        rest -= group;
    }
    return result;
}

std::string CTemplatesPronunciation::ReadNumberMatch(const CTemplateMatch& match) const {
    std::string result;
    try {
        if (match.Group(1) == L"-") result += kMinusPause;
        if (!match.Group(2).empty()) {
            const std::wstring digits = WithoutCommas(match.Group(2));
            result += ReadNumber(digits, digits == L"0", true);
        }
    } catch (...) {
        // What was read so far is the reading.
        LogFailure(logger, std::current_exception(), L"CTemplatesPronunciation::ReadNumberMatch: unhandled exception.",
                   FailureLine::kAfterText);
    }
    return result;
}

std::string CTemplatesPronunciation::ReadFraction(const std::wstring& fraction) const {
    // A fraction of zeros ("2.0") still says its zero.
    std::string digits = ReadNumber(fraction, false, true);
    if (digits.empty()) digits = kZero;
    std::string result = digits + kPause;
    result += ReadNumber(L"1" + std::wstring(fraction.size(), L'0'), false, true);
    result += kOrdinal;
    return result;
}

std::string CTemplatesPronunciation::ReadDecimalMatch(const CTemplateMatch& match, int firstGroup,
                                                      bool withExponent) const {
    const size_t f = static_cast<size_t>(std::max(firstGroup, 0));
    const std::wstring& sign = match.Group(f);
    const std::wstring& point = match.Group(f + 2);
    const std::wstring& fraction = match.Group(f + 3);

    std::string result;
    if (sign == L"-") result += kMinusPause;
    // Without a point the expression may have cut one digit string in two,
    // or left a lone digit to the fraction ("-5").
    std::wstring integer = match.Group(f + 1);
    if (point.empty()) integer += fraction;
    integer = WithoutCommas(integer);
    const bool hasInteger = !integer.empty();
    if (hasInteger) result += ReadNumber(integer, integer == L"0", true);
    if (match.HasGroup(f + 2) && !fraction.empty() && !point.empty()) {
        if (fraction == L"5" && hasInteger) {
            result = JoinPhoneStrings(result, kPointHalf);
        } else {
            // A point with nothing before it (".5") is still said.
            result += hasInteger ? kPoint : kPointFirst;
            result += ReadFraction(fraction);
        }
    }
    if (match.HasGroup(f + 2) && withExponent && !match.Group(f + 4).empty()) {
        result += kToThePower;
        result += ReadNumber(match.Group(f + 5), false, true);
    }
    return result;
}

std::string CTemplatesPronunciation::ReadDate(const std::wstring& day, const std::wstring& month,
                                              const std::wstring& year) const {
    std::string result;
    for (const std::wstring* part : {&day, &month}) {
        if (part->empty()) continue;
        result += ReadGroup(Value(*part), part->size(), false);
        result = WithEzafe(result);
    }
    if (!year.empty()) result += ReadNumber(year, false, true);
    return result;
}

std::string CTemplatesPronunciation::ReadTime(const CTemplateMatch& match) const {
    std::string result;
    if (!match.Group(1).empty()) result = ReadGroup(Value(match.Group(1)), match.Group(1).size(), false);
    if (!match.Group(2).empty()) {
        const std::string minutes = ReadGroup(Value(match.Group(2)), match.Group(2).size(), false);
        if (!minutes.empty()) {
            if (!result.empty()) result = JoinPhoneStrings(result, kAndPause);
            result += minutes + kMinutes;
        }
    }
    if (!match.Group(4).empty()) {
        const std::string seconds = ReadGroup(Value(match.Group(4)), match.Group(4).size(), false);
        if (!seconds.empty()) {
            result = JoinPhoneStrings(result, kAndPause);
            result += seconds + kSeconds;
        }
    }
    // Midnight, 0:00, is a time too: a reading of nothing would drop it.
    if (result.empty()) result = kZero;
    return result;
}

std::string CTemplatesPronunciation::ReadDigitGroups(const std::wstring& text) const {
    // Two numbers joined by a dash are a range, "from one to the other",
    // unless a leading zero or their length makes them a code.
    const size_t dash = text.find(L'-');
    if (dash != std::wstring::npos && dash > 0 && dash <= kLongestRangeEnd && text.size() - dash - 1 <= kLongestRangeEnd &&
        dash + 1 < text.size() && text.find(L'-', dash + 1) == std::wstring::npos && text[0] != L'0' &&
        text[dash + 1] != L'0')
        return ReadNumber(std::wstring_view(text).substr(0, dash), false, true) + kUpTo +
               ReadNumber(std::wstring_view(text).substr(dash + 1), false, true);
    std::string result;
    std::wstring_view rest = text;
    while (!rest.empty()) {
        const size_t dash = rest.find(L'-');
        std::wstring_view piece = rest.substr(0, dash);
        while (piece.size() > 4) {
            result += ReadNumber(piece.substr(0, 3), true, true);
            result += kPause;
            piece.remove_prefix(3);
        }
        if (piece.size() == 4) {
            result += ReadNumber(piece.substr(0, 2), true, true);
            result += kPause;
            result += ReadNumber(piece.substr(2), true, true);
        } else {
            result += ReadNumber(piece, true, true);
        }
        if (dash == std::wstring_view::npos) break;
        if (punctuationMode != 2) result += kDash;
        rest.remove_prefix(dash + 1);
    }
    return result;
}

std::string CTemplatesPronunciation::ReadTemplate(const std::wstring& text, const CTemplateMatch& match,
                                                  int templateNumber) const {
    switch (templateNumber) {
    case kPercent: return ReadDecimalMatch(match, 1, false) + kPercentWord;
    case kMoney: return ReadDecimalMatch(match, 1, false) + kDollarWord;
    case kNumber: return templateActive == 1 ? ReadNumberMatch(match) : ReadDecimalMatch(match, 1, true);
    case kDateYearFirst: return ReadDate(match.Group(4), match.Group(3), match.Group(1));
    case kDateDayFirst: return ReadDate(match.Group(1), match.Group(2), match.Group(3));
    case kTime: return ReadTime(match);
    case kRational: {
        std::string whole = ReadNumber(match.Group(1), false, true);
        whole += kPause;
        whole += ReadNumber(match.Group(2), false, true);
        return JoinPhoneStrings(whole, kOrdinal);
    }
    case kMixNumber: return ReadDigitGroups(text);
    default: return "";
    }
}

} // namespace Dravik
