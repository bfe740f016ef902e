// Where a text is cut into separate requests so that eSpeak never gathers
// more abbreviation letters than it can hold.
#include <gtest/gtest.h>

#include <string>

#include "platform/espeak/abbreviation_cuts.h"
#include "platform/text/utf.h"
#include "testing/repeat.h"

namespace kel::espeak {
namespace {

using kel::testing::Repeat;

TEST(AbbreviationCuts, OrdinaryTextAndDottedWordsAreNeverCut) {
    const std::wstring texts[] = {
        L"Mr. Smith went to Washington. It was late, e.g. at 10 p.m. and J. R. R. Tolkien was there.",
        Repeat(L"www.example.com/index.html ", 100),                         // letters of words, not single ones
        Repeat(L"3.14159.", 200), Repeat(L"[[a.b.c.d.e.f.g.h.i.j.k]] ", 50), // phoneme input holds no letters
    };
    for (const std::wstring& text : texts)
        EXPECT_TRUE(AbbreviationCuts(text, true).empty()) << text::WideToUtf8(text.substr(0, 60));
}

TEST(AbbreviationCuts, SingleDottedLettersAreCutIntoRunsWithinTheBudgetCountedInUtf8Bytes) {
    const struct {
        std::wstring text;
        std::vector<size_t> cuts;
    } cases[] = {
        {Repeat(L"a.", 40), {}},
        {Repeat(L"a.", 85), {80, 160}},
        {Repeat(L"x.y.z.", 20), {80}},
        {Repeat(L"U.S. ", 30), {100}},      // they gather across blanks
        {Repeat(L"a.b., ", 30), {120}},     // and clause marks
        {Repeat(L"\u00E9.", 30), {52}},     // two bytes each
        {Repeat(L"\U0001D400.", 20), {32}}, // four bytes each
        {Repeat(L"e\u0301.", 30), {60}},    // a mark belongs to its letter
        // A word hanging on a letter's dot is gathered with the letters, or
        // starts a request of its own.
        {L"x." + std::wstring(170, L'w'), {2}},
        {L"a.b" + std::wstring(170, L'w'), {2}},
        {Repeat(L"x.y.z.", 5) + std::wstring(60, L'w') + L" q.", {30}},
        {L"x." + std::wstring(40, L'w') + L" q.", {}},
        // A dot after blanks is the letter's own, and a word after it hangs on it.
        {L"x . " + std::wstring(170, L'w'), {4}},
        {L"x ." + std::wstring(170, L'w'), {3}},
        {L"x. " + std::wstring(170, L'w'), {3}},
        {Repeat(L"a . ", 45), {160}},
    };
    for (const auto& c : cases) EXPECT_EQ(AbbreviationCuts(c.text, false), c.cuts) << text::WideToUtf8(c.text);
}

} // namespace
} // namespace kel::espeak
