// The table that spares ICU's load, checked against ICU itself: every
// character it knows, and the library's answers on mixed text.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include <unicode/uchar.h>
#include <unicode/unorm2.h>

#include "platform/normaliz/normaliz.h"
#include "platform/normaliz/stable_text.h"
#include "platform/text/utf.h"
#include "platform/win/library.h"

namespace {

std::u16string Utf16(const std::wstring& text) { return kel::text::WideToUtf16(text); }

const UNormalizer2* Nfkc() {
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* n = unorm2_getNFKCInstance(&status);
    EXPECT_TRUE(U_SUCCESS(status));
    return n;
}

bool IcuIsNormalized(const std::wstring& text) {
    const std::u16string in = Utf16(text);
    UErrorCode status = U_ZERO_ERROR;
    UBool normal = unorm2_isNormalized(Nfkc(), reinterpret_cast<const UChar*>(in.data()),
                                       static_cast<int32_t>(in.size()), &status);
    EXPECT_TRUE(U_SUCCESS(status));
    return normal != 0;
}

std::u16string IcuNormalize(const std::wstring& text) {
    const std::u16string in = Utf16(text);
    UErrorCode status = U_ZERO_ERROR;
    UChar out[4096];
    int32_t n = unorm2_normalize(Nfkc(), reinterpret_cast<const UChar*>(in.data()), static_cast<int32_t>(in.size()),
                                 out, 4096, &status);
    EXPECT_TRUE(U_SUCCESS(status));
    return std::u16string(reinterpret_cast<const char16_t*>(out), static_cast<size_t>(n));
}

} // namespace

TEST(StableText, EveryCharacterTheTableKnowsPassesIcusQuickCheckWithItsClass) {
    int known = 0, wrong = 0;
    for (uint32_t c = 0; c <= 0x10FFFF; ++c) {
        uint8_t combiningClass = 0;
        if (!kel::normaliz::KnownStableInFormKc(c, combiningClass)) continue;
        ++known;
        const std::u16string one = Utf16(std::wstring(1, static_cast<wchar_t>(c)));
        UErrorCode status = U_ZERO_ERROR;
        const UNormalizationCheckResult check = unorm2_quickCheck(Nfkc(), reinterpret_cast<const UChar*>(one.data()),
                                                                  static_cast<int32_t>(one.size()), &status);
        if (check != UNORM_YES || u_getCombiningClass(static_cast<UChar32>(c)) != combiningClass) {
            if (++wrong < 10) ADD_FAILURE() << std::hex << "U+" << c;
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(known, 700) << "Persian, Arabic and Latin letters";
}

TEST(StableText, PersianProseIsToldWithoutIcuAndMarksOutOfOrderAreNot) {
    struct Case {
        std::wstring text;
        bool stable;
    } cases[] = {
        {L"\u0633\u0644\u0627\u0645 \u062F\u0646\u06CC\u0627\u060C abc 123 \u06F1\u06F2\u06F3.", true},
        {L"\u0645\u06CC\u200C\u0631\u0648\u0645", true},              // with a zero-width non-joiner
        {L"\u06A9\u062A\u0627\u0628\u0650 \u0645\u064E\u0651", true}, // kasra; fatha before shadda
        {L"\u0645\u0651\u064E", false},                               // shadda before fatha: reordered
        {L"\u0627\u0653", false},                                     // alef and madda compose
        {L"\uFEFB", false},                                           // lam-alef ligature
        {L"a\u00A0b", false},                                         // no-break space
        {L"e\u0301", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(kel::normaliz::IsStableInFormKc(c.text.c_str(), static_cast<int32_t>(c.text.size())), c.stable);
        EXPECT_EQ(IcuIsNormalized(c.text), c.stable);
    }
}

TEST(StableText, TheLibraryAnswersAsIcuOnMixedText) {
    HMODULE library = LoadLibraryW(kel::text::Utf8ToWide(NORMALIZ_LIBRARY).c_str());
    ASSERT_NE(library, nullptr) << kel::win::LastLibraryError();
    auto normalize = reinterpret_cast<NormalizeStringFn>(GetProcAddress(library, "NormalizeString"));
    auto isNormalized = reinterpret_cast<IsNormalizedStringFn>(GetProcAddress(library, "IsNormalizedString"));
    ASSERT_TRUE(normalize && isNormalized);

    // Letters, marks in every order, joiners, and characters the form changes.
    const std::vector<wchar_t> alphabet = {L'a',   L' ',   L'1',   0x0627, 0x0628, 0x06CC, 0x064A, 0x0643,
                                           0x06A9, 0x064E, 0x0650, 0x0651, 0x0652, 0x064B, 0x0670, 0x0653,
                                           0x0654, 0x200C, 0x00A0, 0xFEFB, 0xFE8F, 0x0301, 0x00E9, 0x0675};
    std::mt19937 random(20261215);
    for (int round = 0; round < 3000; ++round) {
        std::wstring text;
        const int length = 1 + static_cast<int>(random() % 12);
        for (int i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
        SCOPED_TRACE(testing::PrintToString(text));
        const auto n = static_cast<int32_t>(text.size());
        ASSERT_EQ(isNormalized(NormalizationKC, text.c_str(), n) == 1, IcuIsNormalized(text));
        wchar_t out[256];
        const int32_t written = normalize(NormalizationKC, text.c_str(), n, out, 256);
        ASSERT_GT(written, 0);
        ASSERT_EQ(Utf16(std::wstring(out, static_cast<size_t>(written))), IcuNormalize(text));
    }
    FreeLibrary(library);
}
