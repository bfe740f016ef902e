// Latin letters folded for voices that know fewer of them, checked against
// ICU's Latin-ASCII transliteration letter by letter.
#include <gtest/gtest.h>

#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <cctype>
#include <memory>

#include "platform/text/latin_fold.h"

using namespace kel::text;

namespace {

// ICU's fold of one character when it is made of ASCII letters (and an
// apostrophe), else empty: a fold to anything else is no Latin base.
std::string IcuAsciiLetters(icu::Transliterator& latinAscii, UChar32 c) {
    icu::UnicodeString text(c);
    latinAscii.transliterate(text);
    std::string out;
    text.toUTF8String(out);
    for (unsigned char byte : out)
        if (!std::isalpha(byte) && byte != '\'') return {};
    return out;
}

} // namespace

TEST(LatinFold, EveryLetterOfTheLatinBlocksFoldsAsUnicodesLatinAsciiTransliterationDoes) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> latinAscii(
        icu::Transliterator::createInstance("Latin-ASCII", UTRANS_FORWARD, status));
    ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    for (UChar32 c = 0; c <= 0x1FFF; ++c) {
        const bool folded = (c >= 0xC0 && c <= 0x24F) || (c >= 0x1E00 && c <= 0x1EFF);
        const std::string expected = folded ? IcuAsciiLetters(*latinAscii, c) : std::string();
        EXPECT_EQ(AsciiLetters(static_cast<wchar_t>(c)), expected) << std::hex << "U+" << c;
    }
}

// Fullwidth and mathematical letters and digits ("Ｈｅｌｌｏ", "𝐰𝐨𝐫𝐝") are
// their ASCII ones, as their compatibility decomposition has them.
TEST(LatinFold, FullwidthAndMathematicalLettersAreTheirAsciiLetters) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(status);
    ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    size_t folded = 0;
    for (UChar32 c : {0xFF00, 0x1D400}) {
        for (UChar32 end = c + (c == 0xFF00 ? 0xEF : 0x400); c < end; ++c) {
            if (u_charType(c) == U_UNASSIGNED) continue; // the holes among the styles
            icu::UnicodeString text = nfkc->normalize(icu::UnicodeString(c), status);
            std::string out;
            text.toUTF8String(out);
            const bool alphanumeric = out.size() == 1 && std::isalnum(static_cast<unsigned char>(out[0]));
            EXPECT_EQ(AsciiLetters(static_cast<wchar_t>(c)), alphanumeric ? out : std::string())
                << std::hex << "U+" << c;
            folded += alphanumeric;
        }
    }
    EXPECT_GT(folded, 700u);
    EXPECT_EQ(ToSpeakableLatin1(L"\uFF28\uFF45\uFF4C\uFF4C\uFF4F \U0001D430\U0001D428\U0001D42B\U0001D41D", '?'),
              "Hello word");
}

TEST(LatinFold, EloquenceGetsLatin1AsItIsAndOtherLettersAsTheirBaseLetters) {
    struct Case {
        std::wstring text;
        std::string latin1;
    } cases[] = {
        {L"Erdoğan", "Erdogan"},
        {L"Dvořák", "Dvor\xE1k"},
        {L"İstanbul", "Istanbul"},
        {L"Łódź", "L\xF3"
                  "dz"},
        {L"œuvre", "oeuvre"},
        {L"wor\u0301ld", "world"}, // a combining mark goes, its letter stays
        {L"Vie\u0323\u0302t", "Viet"},
        {L"Việt", "Viet"},
        {L"ı ß ø", "i \xDF \xF8"}, // Latin-1 letters stay for Eloquence
        {L"Ǆemal", "DZemal"},
        {std::wstring(L"a\0b", 3), "ab"}, // NUL ends nothing
        {L"a\u0085b\u00A0c", "ab\xA0"
                             "c"},
        {L"x\u0628\U0001F600\u03A9y", "xy"}, // no Latin base: left out
    };
    for (const Case& c : cases) EXPECT_EQ(ToSpeakableLatin1(c.text), c.latin1);
    // What has no Latin base may stand as a mark of its own instead.
    EXPECT_EQ(ToSpeakableLatin1(L"aب́ğb", '?'), "a?gb");
}

TEST(LatinFold, AVoiceOfAsciiLettersGetsTheLatin1LettersFolded) {
    EXPECT_EQ(FoldLatin1Letters("Dvor\xE1k stra\xDF"
                                "e \xC6r\xF8 \xFEorn \xD0\xE9j\xE0"),
              "Dvorak strasse AEro thorn Deja");
    EXPECT_EQ(FoldLatin1Letters("5 \xD7 3 \xA3 1, ok?"), "5 \xD7 3 \xA3 1, ok?"); // no letters, nothing changes
}
