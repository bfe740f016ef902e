// The library as its callers use it: loaded at run time, with the size and
// error protocol of the Windows functions.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "platform/normaliz/normaliz.h"
#include "platform/text/utf.h"
#include "platform/win/library.h"

namespace {

class Normaliz : public testing::Test {
protected:
    static void SetUpTestSuite() {
        library_ = LoadLibraryW(kel::text::Utf8ToWide(NORMALIZ_LIBRARY).c_str());
        ASSERT_NE(library_, nullptr) << kel::win::LastLibraryError();
        normalize_ = reinterpret_cast<NormalizeStringFn>(GetProcAddress(library_, "NormalizeString"));
        isNormalized_ = reinterpret_cast<IsNormalizedStringFn>(GetProcAddress(library_, "IsNormalizedString"));
        lastError_ = reinterpret_cast<NormalizationLastErrorFn>(GetProcAddress(library_, "NormalizationLastError"));
        ASSERT_TRUE(normalize_ && isNormalized_ && lastError_);
    }

    // The whole text normalised with a buffer as large as asked for.
    static std::wstring Normalize(NORM_FORM form, const std::wstring& text) {
        int32_t size = normalize_(form, text.c_str(), static_cast<int32_t>(text.size()), nullptr, 0);
        for (;;) {
            std::wstring out(static_cast<size_t>(size), L'\0');
            int32_t n = normalize_(form, text.c_str(), static_cast<int32_t>(text.size()), out.data(), size);
            if (n > 0) return out.substr(0, static_cast<size_t>(n));
            if (lastError_() != 122) return L"<error>";
            size = -n;
        }
    }

    static inline HMODULE library_ = nullptr;
    static inline NormalizeStringFn normalize_ = nullptr;
    static inline IsNormalizedStringFn isNormalized_ = nullptr;
    static inline NormalizationLastErrorFn lastError_ = nullptr;
};

} // namespace

TEST_F(Normaliz, CompatibilityFormsBecomeTheirBasicLetters) {
    struct Case {
        NORM_FORM form;
        std::wstring in, out;
    } cases[] = {
        {NormalizationKC, L"\uFEFB", L"\u0644\u0627"},             // lam-alef ligature
        {NormalizationKC, L"\uFDF2", L"\u0627\u0644\u0644\u0647"}, // the word Allah as one sign
        {NormalizationKC, L"\uFE8F\uFE91", L"\u0628\u0628"},       // presentation forms of beh
        {NormalizationKC, L"abc \u0633\u0644\u0627\u0645", L"abc \u0633\u0644\u0627\u0645"},
        {NormalizationKC, L"\u2460\U0001D400", L"1A"}, // beyond the 16-bit range too
        {NormalizationC, L"e\u0301", L"\u00E9"},
        {NormalizationD, L"\u00E9", L"e\u0301"},
        {NormalizationC, L"\uFEFB", L"\uFEFB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.in));
        EXPECT_EQ(Normalize(c.form, c.in), c.out);
    }
}

TEST_F(Normaliz, SizeProtocol) {
    const std::wstring ligature = L"\uFDFA"; // eighteen characters once normalised
    int32_t estimate = normalize_(NormalizationKC, ligature.c_str(), 1, nullptr, 0);
    EXPECT_GT(estimate, 0);
    EXPECT_EQ(lastError_(), 0u);
    wchar_t small[4];
    int32_t n = normalize_(NormalizationKC, ligature.c_str(), 1, small, 4);
    EXPECT_LE(n, 0);
    EXPECT_EQ(lastError_(), 122u) << "ERROR_INSUFFICIENT_BUFFER";
    std::wstring big(static_cast<size_t>(-n), L'\0');
    EXPECT_EQ(normalize_(NormalizationKC, ligature.c_str(), 1, big.data(), -n), 18);
    EXPECT_EQ(lastError_(), 0u);

    wchar_t out[16];
    EXPECT_EQ(normalize_(NormalizationKC, L"\uFEFB", -1, out, 16), 3) << "the closing null counts";
    EXPECT_EQ(std::wstring(out, 3), std::wstring(L"\u0644\u0627", 3));
}

TEST_F(Normaliz, BadInputIsReportedNotNormalised) {
    const wchar_t lone[] = {L'a', static_cast<wchar_t>(0xD800), L'b'};
    wchar_t out[16];
    EXPECT_LE(normalize_(NormalizationKC, lone, 3, out, 16), 0);
    EXPECT_EQ(lastError_(), 1113u) << "ERROR_NO_UNICODE_TRANSLATION";
    const wchar_t huge[] = {static_cast<wchar_t>(0x110000)};
    EXPECT_LE(normalize_(NormalizationKC, huge, 1, out, 16), 0);
    EXPECT_EQ(lastError_(), 1113u);
    EXPECT_EQ(normalize_(static_cast<NORM_FORM>(3), L"a", 1, out, 16), 0);
    EXPECT_EQ(lastError_(), 87u) << "ERROR_INVALID_PARAMETER";
    EXPECT_EQ(normalize_(NormalizationKC, nullptr, 1, out, 16), 0);
    EXPECT_EQ(lastError_(), 87u);
    EXPECT_EQ(isNormalized_(NormalizationKC, lone, 3), 0);
    EXPECT_EQ(lastError_(), 1113u);
}

TEST_F(Normaliz, IsNormalizedStringByForm) {
    EXPECT_EQ(isNormalized_(NormalizationKC, L"\u0633\u0644\u0627\u0645 abc", -1), 1);
    EXPECT_EQ(lastError_(), 0u);
    EXPECT_EQ(isNormalized_(NormalizationKC, L"\uFEFB", 1), 0);
    EXPECT_EQ(lastError_(), 0u) << "a text that is not normalised is no error";
    EXPECT_EQ(isNormalized_(NormalizationC, L"\uFEFB", 1), 1);
    EXPECT_EQ(isNormalized_(NormalizationKC, L"", 0), 1);
}

namespace {

bool IcuMapped() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("libicuuc") != std::string::npos) return true;
    return false;
}

// In a process of its own: Persian text already in form KC leaves ICU
// unloaded, and the first text that changes loads it.
[[noreturn]] void LoadIcuOnlyWhenNeeded() {
    HMODULE library = LoadLibraryW(kel::text::Utf8ToWide(NORMALIZ_LIBRARY).c_str());
    auto normalize = reinterpret_cast<NormalizeStringFn>(GetProcAddress(library, "NormalizeString"));
    auto isNormalized = reinterpret_cast<IsNormalizedStringFn>(GetProcAddress(library, "IsNormalizedString"));
    if (!normalize || !isNormalized) _exit(2);
    const std::wstring prose = L"\u0645\u06CC\u200C\u0631\u0648\u0645 \u06A9\u062A\u0627\u0628\u0650 abc \u06F1\u06F2.";
    wchar_t out[64];
    if (isNormalized(NormalizationKC, prose.c_str(), static_cast<int32_t>(prose.size())) != 1) _exit(3);
    const int32_t n = normalize(NormalizationKC, prose.c_str(), static_cast<int32_t>(prose.size()), out, 64);
    if (std::wstring(out, static_cast<size_t>(std::max(n, 0))) != prose) _exit(4);
    if (IcuMapped()) _exit(5);
    if (normalize(NormalizationKC, L"\uFEFB", 1, out, 64) != 2 || std::wstring(out, 2) != L"\u0644\u0627") _exit(6);
    if (!IcuMapped()) _exit(7);
    _exit(0);
}

} // namespace

TEST(NormalizLoading, IcuIsLoadedOnlyForATextTheFormChanges) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(LoadIcuOnlyWhenNeeded(), testing::ExitedWithCode(0), "");
}
