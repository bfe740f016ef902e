// Fragment preparation: what the text analysis receives for a request, read
// back from the recording analysis library as "action:offset:length:text|"
// per fragment in the order of its list.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <unicode/uchar.h>

#include "engines/sembrel/engine/arabic_script.h"
#include "engines/sembrel/engine/speak_engine.h"
#include "engines/sembrel/engine/strip_markup.h"
#include "engines/sembrel/engine/tests/speaking_fixture.h"
#include "platform/text/utf.h"

using sembrel_test::InstallFolder;
using sembrel_test::Speaker;

namespace {

// Arabic presentation forms (isolated beh and alef) and what form KC makes of them.
#define P1 L"\uFE8F"
#define P2 L"\uFE8D"
#define BEH L"\u0628"
#define ALEF L"\u0627"

struct Piece {
    SPVACTIONS action;
    std::wstring text; // the caller's characters from this fragment on
    ULONG length;      // the fragment's own share of them
};

constexpr sembrel::HostMode kOther = sembrel::HostMode::Other;
constexpr sembrel::HostMode kJaws = sembrel::HostMode::Jaws;

struct Case {
    const char* name;
    std::vector<Piece> pieces;
    sembrel::HostMode hostMode;
    bool reversing;
    std::wstring expected;
};

std::wstring Line(std::initializer_list<std::tuple<int, int, std::wstring>> fragments) {
    std::wstring out;
    for (const auto& [action, offset, text] : fragments)
        out += std::to_wstring(action) + L":" + std::to_wstring(offset) + L":" + std::to_wstring(text.size()) + L":" +
               text + L"|";
    return out + L"\n";
}

std::vector<SPVTEXTFRAG> Fragments(const std::vector<Piece>& pieces) {
    std::vector<SPVTEXTFRAG> out(pieces.size());
    ULONG offset = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        out[i].State = kel::sapi::FragmentList::DefaultState();
        out[i].State.eAction = pieces[i].action;
        out[i].pTextStart = pieces[i].text.c_str();
        out[i].ulTextLen = pieces[i].length;
        out[i].ulTextSrcOffset = offset;
        out[i].pNext = i + 1 < out.size() ? &out[i + 1] : nullptr;
        offset += pieces[i].length;
    }
    return out;
}

Piece Speak(const std::wstring& text) { return {SPVA_Speak, text, static_cast<ULONG>(text.size())}; }

const std::wstring kFiftyLatin(50, L'a');

const Case kCases[] = {
    {"a lone letter is spelled out", {Speak(BEH)}, kOther, true, Line({{4, 0, BEH}})},
    {"a letter with a fragment after it is read",
     {Speak(BEH), Speak(L"x")},
     kOther,
     true,
     Line({{0, 0, BEH}, {0, 1, L"x"}})},
    {"a letter and a blank is read outside JAWS", {Speak(BEH L" ")}, kOther, true, Line({{0, 0, BEH}})},
    {"a letter and a blank is spelled out under JAWS", {Speak(BEH L" ")}, kJaws, true, Line({{4, 0, BEH}})},
    {"a lone letter is spelled out under JAWS too", {Speak(BEH)}, kJaws, true, Line({{4, 0, BEH}})},
    {"SAPI's spell-out of a Latin word is read", {{SPVA_SpellOut, L"abc", 3}}, kOther, true, Line({{0, 0, L"abc"}})},
    {"SAPI's spell-out of a lone letter stays", {{SPVA_SpellOut, BEH, 1}}, kOther, true, Line({{4, 0, BEH}})},
    {"presentation forms are reversed and normalised", {Speak(P1 P2)}, kOther, true, Line({{0, 0, ALEF BEH}})},
    {"without reversing they are only normalised", {Speak(P1 P2)}, kOther, false, Line({{0, 0, BEH ALEF}})},
    {"Latin runs keep their order when reversed", {Speak(P1 P2 L" ab")}, kOther, true, Line({{0, 0, L"ab " ALEF BEH}})},
    {"a letter of the basic block prevents reversal",
     {Speak(BEH L" " P2)},
     kOther,
     true,
     Line({{0, 0, BEH L" " ALEF}})},
    {"trailing blanks go, leading ones stay",
     {Speak(L"  " BEH ALEF L" \t\r\n")},
     kOther,
     true,
     Line({{0, 0, L"  " BEH ALEF}})},
    {"a text normal in its first 50 characters is left",
     {Speak(kFiftyLatin + P1)},
     kOther,
     false,
     Line({{0, 0, kFiftyLatin + P1}})},
    {"markup is stripped within the fragment",
     {{SPVA_ParseUnknownTag, L"<a>" BEH ALEF L"</a>" BEH, 9}, Speak(BEH)},
     kOther,
     true,
     Line({{0, 0, BEH ALEF}, {0, 9, BEH}})},
    {"text after the last tag stays",
     {{SPVA_ParseUnknownTag, L"<b/>" BEH ALEF, 6}},
     kOther,
     true,
     Line({{0, 0, BEH ALEF}})},
    {"a lone < becomes speech",
     {{SPVA_ParseUnknownTag, L"<", 1}, Speak(L"x")},
     kOther,
     true,
     Line({{0, 0, L"<"}, {0, 1, L"x"}})},
    {"an unknown tag not starting with < is passed over",
     {{SPVA_ParseUnknownTag, L"x", 1}, Speak(BEH ALEF)},
     kOther,
     true,
     Line({{6, 0, L"x"}, {0, 1, BEH ALEF}})},
    {"a reversed fragment and the pile before it trade places",
     {Speak(L"ab"), Speak(P1 P2), Speak(L"cd")},
     kOther,
     true,
     Line({{0, 4, L"cd"}, {0, 2, ALEF BEH}, {0, 0, L"ab"}})},
    {"a pile of fragments after a reversed one keeps its inner order",
     {Speak(P1 P2), Speak(L"ab"), Speak(L"cd")},
     kOther,
     true,
     Line({{0, 2, L"ab"}, {0, 4, L"cd"}, {0, 0, ALEF BEH}})},
    {"without reversal SAPI's order stays",
     {Speak(L"ab"), {SPVA_Bookmark, L"7", 1}, Speak(BEH)},
     kOther,
     true,
     Line({{0, 0, L"ab"}, {3, 2, L"7"}, {0, 3, BEH}})},
    {"a request holding only a bookmark is not analysed", {{SPVA_Bookmark, L"7", 1}}, kOther, true, L""},
    {"a null character ends no normalised text",
     {Speak(std::wstring(L"\uFB01x\0 y", 5))},
     kOther,
     false,
     Line({{0, 0, L"fix\u2400 y"}})},
    {"a null character ends no markup",
     {{SPVA_ParseUnknownTag, std::wstring(L"<a>x\0y", 6), 6}},
     kOther,
     true,
     Line({{0, 0, L"x\u2400y"}})},
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class FragmentPreparation : public testing::TestWithParam<Case> {};

} // namespace

TEST_P(FragmentPreparation, GivesTheAnalysisTheCleanedList) {
    const Case& c = GetParam();
    InstallFolder install("fragment-preparation");
    install.WriteVoicesIni(std::string("[general]\ndoreversing=") + (c.reversing ? "1" : "0") +
                           "\n[voice0]\ntoken-id=Kelmoro3-Dalo\nen-name=Dalo\n");
    Speaker speaker(install, sembrel_test::kDaloToken, L"ir1", c.hostMode);
    ASSERT_TRUE(speaker.started);
    auto fragments = Fragments(c.pieces);
    speaker.Speak(fragments.data());
    EXPECT_EQ(kel::text::Utf8ToWide(install.AnalysedFragments()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Rules, FragmentPreparation, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(FragmentPreparationParts, ReverseLatinRunsTurnsVisualIntoLogicalOrder) {
    struct Row {
        std::wstring text, expected;
        bool arabic;
    } rows[] = {
        {P1 P2 L" ab", L"ab " P2 P1, true},
        {L"ab cd", L"ab cd", false},
        {P1 L" hello world " P2, P2 L" hello world " P1, true},
        {L"  " P1, P1 L"  ", true},
        {L"", L"", false},
        // Only the presentation forms' letters are signs of visual order:
        // an emoji, an invalid byte's replacement character, a private-use
        // symbol, and the byte-order mark, rial sign, ornate parentheses and
        // ligature symbols of the presentation blocks reverse nothing.
        {L"a\U0001F600\U0001F600 b", L"a\U0001F600\U0001F600 b", false},
        {L"one two \uFFFD three", L"one two \uFFFD three", false},
        {L"\uF0B7 item", L"\uF0B7 item", false},
        {L"alpha\uFEFFbeta gamma", L"alpha\uFEFFbeta gamma", false},
        {L"It costs 500 \uFDFC today", L"It costs 500 \uFDFC today", false},
        {L"see \uFD3Ethe book\uFD3F now \uFDFD", L"see \uFD3Ethe book\uFD3F now \uFDFD", false},
        {L"ab \uFEFC", L"\uFEFC ab", true},
    };
    for (const Row& row : rows) {
        std::vector<wchar_t> out(row.text.size() + 1, L'#');
        EXPECT_EQ(sembrel::FragmentPreparation::ReverseLatinRuns(row.text.c_str(), out.data(), row.text.size()),
                  row.arabic);
        EXPECT_EQ(std::wstring(out.data()), row.expected) << kel::text::WideToUtf8(row.text);
    }
}

TEST(FragmentPreparationParts, ThePresentationFormsLettersAsUnicodeClassesThemAreSignsOfVisualOrder) {
    for (UChar32 c = 0xFB50; c <= 0xFEFF; ++c) {
        if (c >= 0xFE00 && c < 0xFE70) continue; // other blocks between the two
        const bool letter = u_charType(c) == U_OTHER_LETTER;
        EXPECT_EQ(sembrel::CountsAsArabicForReversal(static_cast<wchar_t>(c)), letter) << std::hex << "U+" << c;
    }
}

TEST(FragmentPreparationParts, WordsGoBackOnTheCallersTextAndAnEnglishWordKeepsItsTextsLength) {
    // Visual order: an English word, then a Persian one in presentation
    // forms; reversed, the English word ends the copy, and the copy's end
    // maps past the caller's English word.
    const std::vector<Piece> pieces = {Speak(L"hello " P1 P2)};
    auto fragments = Fragments(pieces);
    fragments[0].ulTextSrcOffset = 10;
    sembrel::FragmentPreparation preparation;
    TextFragment* head = preparation.Prepare(fragments.data(), sembrel::FragmentPreparation::Scan(fragments.data()),
                                             true, kOther);
    ASSERT_TRUE(head);
    ASSERT_EQ(std::wstring(head->text, static_cast<size_t>(head->length)), P2 P1 L" hello");

    // As the analysis hangs them: offsets in the copy, the English word's
    // length its text's, the Persian word's its letters'.
    wchar_t english[] = L"hello";
    wchar_t persian[] = ALEF BEH;
    WordNode englishWord {english, nullptr, 0, DRAVIK_LANGUAGE_ENGLISH, 10 + 3, 5, nullptr};
    WordNode persianWord {persian, nullptr, 0, DRAVIK_LANGUAGE_PERSIAN, 10, 2, &englishWord};
    head->words = &persianWord;
    sembrel::FragmentPreparation::MapWordsToSource(head, head);
    head->words = nullptr;
    EXPECT_EQ(persianWord.sourceOffset, 10 + 6);
    EXPECT_EQ(persianWord.length, 2);
    EXPECT_EQ(englishWord.sourceOffset, 10);
    EXPECT_EQ(englishWord.length, 5) << "the English voice reads as many characters as the word's text holds";
    sembrel::FragmentPreparation::Free(head);
}

// Visual order, reversed and normalised (a ligature becomes two letters):
// each word's event covers its own word in the caller's text, the last
// one of the copy included.
TEST(FragmentPreparationParts, EveryWordOfAVisualOrderTextGoesBackOnItsOwnCharacters) {
    struct Word {
        int32_t at, length;             // in the copy
        int32_t sourceAt, sourceLength; // in the caller's text
        bool english = false;
    };
    const struct {
        std::wstring text;
        std::wstring copy;
        std::vector<Word> words;
    } rows[] = {
        {L"\uFEE6\uFEE3 \uFE8F\uFE8E\uFE98\uFB90",
         L"\u06A9\u062A\u0627\u0628 \u0645\u0646",
         {{0, 4, 3, 4}, {5, 2, 0, 2}}},
        {L"\uFEE6\uFEE3 hello world \uFE8F\uFE8E\uFE98\uFB90",
         L"\u06A9\u062A\u0627\u0628 hello world \u0645\u0646",
         {{0, 4, 15, 4}, {5, 5, 3, 5, true}, {17, 2, 0, 2}}},
        {L"\uFEFB\uFEE3 \uFE8F\uFE8E\uFE98\uFB90",
         L"\u06A9\u062A\u0627\u0628 \u0645\u0644\u0627",
         {{0, 4, 3, 4}, {5, 3, 0, 2}}},
    };
    sembrel::FragmentPreparation preparation;
    std::string why;
    ASSERT_TRUE(preparation.LoadNormalization(kel::text::Utf8ToWide(NORMALIZ_LIBRARY), why)) << why;
    for (const auto& row : rows) {
        SCOPED_TRACE(kel::text::WideToUtf8(row.text));
        const std::vector<Piece> pieces = {Speak(row.text)};
        auto fragments = Fragments(pieces);
        TextFragment* head = preparation.Prepare(fragments.data(), sembrel::FragmentPreparation::Scan(fragments.data()),
                                                 true, kOther);
        ASSERT_TRUE(head);
        ASSERT_EQ(std::wstring(head->text, static_cast<size_t>(head->length)), row.copy);
        std::vector<WordNode> nodes(row.words.size());
        std::vector<std::wstring> texts(row.words.size());
        for (size_t i = 0; i < nodes.size(); ++i) {
            const Word& w = row.words[i];
            texts[i] = row.copy.substr(static_cast<size_t>(w.at), static_cast<size_t>(w.length));
            nodes[i] = {texts[i].data(),
                        nullptr,
                        0,
                        static_cast<uint16_t>(w.english ? DRAVIK_LANGUAGE_ENGLISH : DRAVIK_LANGUAGE_PERSIAN),
                        w.at,
                        w.length,
                        i + 1 < nodes.size() ? &nodes[i + 1] : nullptr};
        }
        head->words = nodes.data();
        sembrel::FragmentPreparation::MapWordsToSource(head, head);
        head->words = nullptr;
        for (size_t i = 0; i < nodes.size(); ++i) {
            EXPECT_EQ(nodes[i].sourceOffset, row.words[i].sourceAt) << i;
            EXPECT_EQ(nodes[i].length, row.words[i].sourceLength) << i;
        }
        sembrel::FragmentPreparation::Free(head);
    }
}

TEST(FragmentPreparationParts, StripMarkupKeepsTheTextBetweenAndAfterTags) {
    struct Row {
        std::wstring text;
        size_t length;
        std::wstring expected;
    } rows[] = {
        {L"<a>x</a>", 8, L"x"},
        {L"<a>x<b>y", 8, L"xy"},
        {L"a<b<c>d", 7, L"a<bd"},
        {L"a>b<c>", 6, L"a>b"},
        {L"<a>x</a>more", 8, L"x"},
        {L"x<open", 6, L"x<open"},
        {L"", 0, L""},
        {std::wstring(L"<a>x\0y", 6), 6, std::wstring(L"x\0y", 3)},
    };
    for (const Row& row : rows) {
        size_t length = 0;
        wchar_t* out = sembrel::StripMarkup(row.text.c_str(), row.length, length);
        ASSERT_TRUE(out);
        EXPECT_EQ(std::wstring(out, length), row.expected) << kel::text::WideToUtf8(row.text);
        delete[] out;
    }
}

TEST(FragmentPreparationParts, AnAnalysisThatThrowsIsLoggedAndTheRequestEnds) {
    InstallFolder install("analysis-throws");
    install.WriteVoicesIni("[voice0]\ntoken-id=Kelmoro3-Dalo\nen-name=Dalo\n");
    Speaker speaker(install);
    ASSERT_TRUE(speaker.started);
    ASSERT_TRUE(speaker.engine->Log().Open());
    install.ScriptAnalysis(2);
    auto spoken = speaker.SpeakText(BEH ALEF L" " BEH);
    EXPECT_TRUE(spoken.samples.empty());
    speaker.engine->Log().Close();
    std::string log;
    for (const auto& entry : std::filesystem::directory_iterator(install.LogFolder())) {
        std::ifstream in(entry.path(), std::ios::binary);
        log += std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    EXPECT_NE(log.find("BOOOMB @ proccess text!\r\n"), std::string::npos) << log;
}
