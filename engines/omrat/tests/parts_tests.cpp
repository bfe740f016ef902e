// The engine's pure parts: voice values from SAPI's, the dialect table and
// what Eloquence is given of a fragment's text and a bookmark's name.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engines/omrat/dialect_table.h"
#include "engines/omrat/eci_voice_values.h"
#include "engines/omrat/fragment_text.h"
#include "platform/eci/eci.h"

using namespace omrat;

TEST(OmratVoiceValues, SpeedFollowsRateBaseAndHalvesOutsideScreenReaders) {
    const struct {
        LONG fragment, sapi;
        int32_t base;
        bool host;
        int32_t speed;
    } cases[] = {
        {0, 0, 57, false, 57},
        {0, 10, 57, false, 85},
        {0, 10, 57, true, 114},
        {-10, -10, 57, true, 1},
        {0, 3, 57, true, 74},
        {0, -3, 57, true, 39},
        {0, -1, 57, false, 57},
        {0, -3, 57, false, 51},
        {5, 5, 200, true, 254},
        {0, 0, 255, false, 254},
        {0, 0, 254, false, 254},
        {0, 0, 0, false, 1},
        {0, 0, -40, false, 1},
        {INT32_MAX, INT32_MAX, 57, true, 254},
        {INT32_MIN, INT32_MIN, 57, true, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EciSpeed(c.fragment, c.sapi, c.base, c.host), c.speed)
            << c.fragment << " " << c.sapi << " " << c.base << " " << c.host;
}

TEST(OmratVoiceValues, VolumeIsTheProductAndZeroIsSilence) {
    const struct {
        ULONG fragment;
        USHORT sapi;
        int32_t volume;
    } cases[] = {{100, 100, 100},         {50, 80, 40},   {0, 0, 0}, {0, 1, 0}, {100, 0, 0}, {200, 100, 100},
                 {0xFFFFFFFFu, 100, 100}, {100, 500, 100}};
    for (const auto& c : cases) EXPECT_EQ(EciVolume(c.fragment, c.sapi), c.volume) << c.fragment << " " << c.sapi;
}

TEST(OmratVoiceValues, PitchIsUnboundedAndLoneCapitalsRise) {
    const struct {
        LONG middle;
        bool capital;
        int32_t pitch;
    } cases[] = {{-10, false, 15},
                 {0, false, 65},
                 {10, false, 115},
                 {0, true, 70},
                 {-1, true, 60},
                 {-30, false, -85},
                 {INT32_MAX, false, INT32_MAX}};
    for (const auto& c : cases) EXPECT_EQ(EciPitch(c.middle, c.capital), c.pitch) << c.middle << " " << c.capital;
}

TEST(OmratVoiceValues, CapitalMarkNeedsOneLoneLatinCapitalOutsideScreenReaders) {
    SPVTEXTFRAG second {nullptr, {}, L"x", 1, 2};
    const struct {
        const wchar_t* text;
        ULONG length;
        bool followed, host, mark;
    } cases[] = {
        {L"B", 1, false, false, true}, {L"b", 1, false, false, false},  {L"B", 1, false, true, false},
        {L"B", 1, true, false, false}, {L"BC", 2, false, false, false}, {L"\u00C9", 1, false, false, false},
        {L"Z", 1, false, false, true}, {L"@", 1, false, false, false},  {L"[", 1, false, false, false},
    };
    for (const auto& c : cases) {
        SPVTEXTFRAG first {c.followed ? &second : nullptr, {}, c.text, c.length, 0};
        EXPECT_EQ(IsCapitalLetterMark(&first, c.host), c.mark) << c.length << " " << c.followed << " " << c.host;
    }
    EXPECT_FALSE(IsCapitalLetterMark(nullptr, false));
}

TEST(OmratDialects, EachRegistryValueHasItsCode) {
    const struct {
        int32_t value;
        int code;
    } cases[] = {
        {0, ECI_DIALECT_AMERICAN_ENGLISH},
        {1, ECI_DIALECT_BRITISH_ENGLISH},
        {2, ECI_DIALECT_CASTILIAN_SPANISH},
        {3, ECI_DIALECT_LATIN_AMERICAN_SPANISH},
        {4, ECI_DIALECT_FRENCH},
        {5, ECI_DIALECT_CANADIAN_FRENCH},
        {6, ECI_DIALECT_GERMAN},
        {7, ECI_DIALECT_ITALIAN},
        {8, ECI_DIALECT_BRAZILIAN_PORTUGUESE},
        {9, ECI_DIALECT_FINNISH},
        {10, ECI_DIALECT_AMERICAN_ENGLISH},
        {-1, ECI_DIALECT_AMERICAN_ENGLISH},
        {0x10001, ECI_DIALECT_AMERICAN_ENGLISH},
    };
    for (const auto& c : cases) EXPECT_EQ(DialectCode(c.value), c.code) << c.value;
}

TEST(OmratFragmentText, TextBecomesLatin1WithOtherLatinLettersAsTheirBaseLetters) {
    const struct {
        std::wstring text;
        size_t length;
        std::string narrow;
    } cases[] = {
        {L"Hello world", 11, "Hello world"},
        {L"Hello world", 5, "Hello"},
        {L"caf\u00e9", 4, "caf\xe9"},
        {L"a\u0628b\u20acc", 5, "a?b?c"},
        {L"Erdo\u011Fan \u0141\u00F3d\u017A wor\u0301ld", 19,
         "Erdogan L\xF3"
         "dz world"},
        {std::wstring(L"ab\0cd", 5), 5, "abcd"}, // a NUL ends nothing
        {L"", 0, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ToLatin1(c.text.data(), c.length), c.narrow);
}

TEST(OmratFragmentText, BookmarkIndexIsTheLeadingNumber) {
    const struct {
        const wchar_t* name;
        int32_t index;
    } cases[] = {
        {L"42", 42},
        {L"abc", 0},
        {L"7abc", 7},
        {L"  -12", -12},
        {L"+5", 5},
        {L"", 0},
        {L"-", 0},
        {L"\t 3 4", 3},
        {L"99999999999", INT32_MAX},
        {L"-99999999999", INT32_MIN},
        {L"-2147483648", INT32_MIN},
        {L"2147483647", INT32_MAX},
    };
    for (const auto& c : cases) EXPECT_EQ(BookmarkIndex(c.name), c.index) << std::wstring(c.name).size();
    EXPECT_EQ(BookmarkIndex(nullptr), 0);
}
