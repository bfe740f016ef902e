#include <gtest/gtest.h>

#include <clocale>

#include "platform/text/format.h"
#include "platform/text/numbers.h"
#include "platform/text/utf.h"

using namespace kel::text;

TEST(Utf, RoundTripsPersianAndAstralText) {
    const std::wstring text = L"سلام\u200Cها 𝄞 ok";
    EXPECT_EQ(Utf8ToWide(WideToUtf8(text)), text);
    EXPECT_EQ(Utf16ToWide(WideToUtf16(text)), text);
    EXPECT_EQ(Utf16LeBytesToWide(WideToUtf16LeBytes(text)), text);
    // One astral character takes a surrogate pair in UTF-16.
    EXPECT_EQ(WideToUtf16(L"𝄞").size(), 2u);
    EXPECT_EQ(Utf16Length(text), text.size() + 1);
}

TEST(Utf, Utf16LeBytesAreLittleEndian) {
    EXPECT_EQ(WideToUtf16LeBytes(L"A\u0633"), std::string("A\0\x33\x06", 4));
    EXPECT_EQ(Utf16LeBytesToWide(std::string("A\0\x33\x06\x7F", 5)), L"A\u0633"); // odd byte dropped
}

TEST(Utf, InvalidInputBecomesReplacementCharacter) {
    struct Case {
        std::string in;
        std::wstring out;
    } cases[] = {
        {"a\xFF"
         "b",
         L"a\uFFFDb"},               // stray byte
        {"\xC3", L"\uFFFD"},         // truncated sequence
        {"\xC0\x80", L"\uFFFD"},     // overlong NUL
        {"\xED\xA0\x80", L"\uFFFD"}, // encoded surrogate
        {"\xE2\x82"
         "A",
         L"\uFFFDA"}, // sequence cut by ASCII
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8ToWide(c.in), c.out) << c.in;
    EXPECT_EQ(Utf16ToWide(u"\xD800x"), L"\uFFFDx"); // lone high surrogate
}

TEST(Numbers, ParseIntegerTable) {
    struct Case {
        const char* in;
        int base;
        int64_t value;
        size_t consumed;
    } cases[] = {
        {"42", 10, 42, 2},
        {"  -17xyz", 10, -17, 5},
        {"+8", 10, 8, 2},
        {"0x1A", 0, 26, 4},
        {"0x", 0, 0, 1}, // the prefix needs a digit after it
        {"1A", 16, 26, 2},
        {"abc", 10, 0, 0},
        {"", 10, 0, 0},
        {"99999999999999999999", 10, INT64_MAX, 20},
        {"-99999999999999999999", 10, INT64_MIN, 21},
    };
    for (const auto& c : cases) {
        auto r = ParseInteger(std::string_view(c.in), c.base);
        EXPECT_EQ(r.value, c.value) << c.in;
        EXPECT_EQ(r.consumed, c.consumed) << c.in;
    }
    EXPECT_EQ(ParseInteger(std::wstring_view(L"12\u06F3"), 10).consumed, 2u);
}

TEST(Numbers, WholeTextConversionsIgnoreTheLocale) {
    // A host program may run under a locale whose decimal mark is a comma.
    const char* old = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(ToDouble("3.25"), 3.25);
    EXPECT_EQ(FormatDouble(0.5), "0.5");
    if (old) std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(ToDouble(" -1e-3 "), -0.001);
    EXPECT_FALSE(ToDouble("3,25").has_value());
    EXPECT_FALSE(ToDouble("").has_value());
    EXPECT_EQ(ToInteger("12"), 12);
    EXPECT_FALSE(ToInteger("12a").has_value());
    EXPECT_EQ(FormatInteger(-905), "-905");
}

TEST(Format, FillsPlaceholdersInOrderWithAnyTextKind) {
    EXPECT_EQ(Format(L"{} + {} = {}", 2, 3u, 5.5), L"2 + 3 = 5.5");
    EXPECT_EQ(Format(L"[{}|{}|{}]", std::string("narrow"), L"wide", std::wstring(L"س")), L"[narrow|wide|س]");
    EXPECT_EQ(Format(L"{} {}", L'x'), L"x {}"); // too few arguments keeps the rest
    EXPECT_EQ(Format(L"plain", 1), L"plain");   // too many are ignored
    EXPECT_EQ(FormatUtf8(L"{}", L"سلام"), "سلام");
}
