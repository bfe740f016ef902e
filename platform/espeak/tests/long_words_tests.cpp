// Where a word eSpeak would say only in part is cut, with a measure of
// eSpeak's phonemes made up for the test: ten for a "w", one for anything else.
#include <gtest/gtest.h>

#include <string>

#include "platform/espeak/long_words.h"
#include "platform/text/utf.h"
#include "testing/repeat.h"

namespace kel::espeak {
namespace {

using kel::testing::Repeat;

size_t measured = 0; // texts measured

size_t FakePhonemes(const std::wstring& text) {
    ++measured;
    size_t longest = 0, word = 0;
    for (wchar_t c : text) {
        word = c == L' ' ? 0 : word + (c == L'w' ? 10 : 1);
        longest = std::max(longest, word);
    }
    return longest;
}

TEST(LongWords, OnlyWordsLongEnoughToLoseSomethingAreMeasuredAndCut) {
    measured = 0;
    const std::wstring everyday = L"A short text, with internationalisation in it: [[s'alA:m]] and x.y.z.";
    EXPECT_EQ(CutLongWords(everyday, true, FakePhonemes), everyday);
    EXPECT_EQ(measured, 1u) << "only the word that could come to more than eSpeak keeps";

    // Sixty "w" come to 600 phonemes: pieces of at most fifteen.
    const std::wstring cut = CutLongWords(std::wstring(60, L'w'), false, FakePhonemes);
    size_t letters = 0;
    for (size_t start = 0; start < cut.size();) {
        size_t end = cut.find(L' ', start);
        if (end == std::wstring::npos) end = cut.size();
        EXPECT_LE(end - start, 15u);
        letters += end - start;
        start = end + 1;
    }
    EXPECT_EQ(letters, 60u) << "no letter is lost";
}

TEST(LongWords, AWordIsCutAtAMarkOrBetweenLettersAndDigitsAndNeverBeforeAMark) {
    const struct {
        std::wstring text, cut;
    } cases[] = {
        // Longer than a measured piece, though eSpeak would read it whole.
        {std::wstring(100, L'a'),
         std::wstring(36, L'a') + L" " + std::wstring(36, L'a') + L" " + std::wstring(28, L'a')},
        {L"https://www.example.com/some/path/to/a/file/in/a/folder.html",
         L"https://www.example.com/some/path/to/ a/file/in/a/folder.html"},
        {L"wwwwwwwwwwwwwww1234567890wwwwwwwwwwww", L"wwwwwwwwwwwwwww 1234567890wwwwwwwwwwww"},
        {Repeat(L"we\u0301", 16), Repeat(L"we\u0301", 8) + L" " + Repeat(L"we\u0301", 8)},
        {L"[[wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww]]", L"[[wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww]]"}, // phoneme input stays
    };
    for (const auto& c : cases) EXPECT_EQ(CutLongWords(c.text, true, FakePhonemes), c.cut) << text::WideToUtf8(c.text);
}

} // namespace
} // namespace kel::espeak
