#pragma once
// The spoken form of numbers and of what template detection finds: whole and
// decimal numbers, percentages, dollar amounts, dates, times, fractions and
// dash-separated digit groups. Results are phone strings in the lexicon's
// notation; "_" is a short pause.
#include <cstdint>
#include <string>
#include <string_view>

#include "dravik/stages/templates/template_match.h"

class CLogger;

namespace Dravik {

class CTemplatesPronunciation {
public:
    // Template numbers: positions in the list template detection tries.
    static constexpr int kPercent = 1;
    static constexpr int kMoney = 2;
    static constexpr int kNumber = 3; // "Number" or "Float"
    static constexpr int kDateYearFirst = 4;
    static constexpr int kDateDayFirst = 5;
    static constexpr int kTime = 6;
    static constexpr int kRational = 7;
    static constexpr int kMixNumber = 8;

    // A minus sign read by itself, before the number it stands on.
    static constexpr const char* kMinusWord = "manfiye";

    virtual ~CTemplatesPronunciation() = default;

    // The reading of the joined text text, matched by template templateNumber
    // with the capture groups match; empty for an unknown number.
    std::string ReadTemplate(const std::wstring& text, const CTemplateMatch& match, int templateNumber) const;
    // A digit text, with an optional sign. readZeros reads leading zeros (and
    // a text of zeros) aloud; dropLeadingOne says a thousand without its one.
    std::string ReadNumber(std::wstring_view text, bool readZeros, bool dropLeadingOne) const;
    // A value below 1000 written with digits digits; zeroWord reads 0 as zero.
    std::string ReadGroup(int32_t value, size_t digits, bool zeroWord) const;
    // The ordinal of a digit text: the number with "om" ("sevvom"), and
    // "omin" after it when superlative ("sevvomin").
    std::string ReadOrdinal(std::wstring_view digits, bool superlative) const;
    // A telephone or code number: each digit by itself, in groups of four,
    // then three, with a pause between groups.
    std::string ReadDigitByDigit(std::wstring_view digits) const;
    // "Number": group 1 sign, group 2 digits with thousands commas. Never throws.
    std::string ReadNumberMatch(const CTemplateMatch& match) const;
    // Groups from firstGroup: sign, integer part, decimal point, fraction,
    // exponent part, exponent.
    std::string ReadDecimalMatch(const CTemplateMatch& match, int firstGroup, bool withExponent) const;

    // Copied from the settings before each pass: mode 2 (no punctuation
    // read) silences the dash between digit groups; template switch 1 reads
    // template 3 as a whole number with thousands commas.
    int32_t punctuationMode = 1;
    int32_t templateActive = 2;
    CLogger* logger = nullptr; // the handle's, not owned

private:
    std::string ReadDate(const std::wstring& day, const std::wstring& month, const std::wstring& year) const;
    std::string ReadTime(const CTemplateMatch& match) const;
    std::string ReadDigitGroups(const std::wstring& text) const;
    std::string ReadFraction(const std::wstring& fraction) const;
};

} // namespace Dravik
