// Sequences of chords through the modes: capitals, number mode, prefixes,
// parentheses, the Alt code and the language the chord is read in.
#include "tavu/tests/braille_session.h"

namespace tavu::testing {
namespace {

struct SequenceCase {
    const char* what;
    uint32_t language;
    std::vector<std::string> chords; // " " is the space bar
    const wchar_t* text;
    Notices notices;
};

const SequenceCase kSequences[] = {
    {"capital next shifts one letter", 1, {"6", "1", "1"}, L"Aa", {{1, 1}, {1, 1}}},
    {"capital lock shifts until the sign again", 1, {"6", "6", "1", "12", "6", "1"}, L"ABa", {{1, 1}, {2, 1}, {1, 1}}},
    {"space ends capital lock", 1, {"6", "6", "1", " ", "1"}, L"A a", {{1, 1}, {1, 1}}},
    {"space keeps capital next", 1, {"6", " ", "1"}, L" A", {{1, 1}}},
    {"number mode digits", 1, {"3456", "1", "12", "245"}, L"120", {{1, 3}, {2, 3}, {6, 3}}},
    {"all ten digits in Persian",
     2,
     {"3456", "1", "12", "14", "145", "15", "124", "1245", "125", "24", "245"},
     L"1234567890",
     {{1, 3}, {2, 3}, {7, 3}, {10, 3}, {36, 3}, {23, 3}, {26, 3}, {31, 3}, {32, 3}, {6, 3}}},
    {"number mode types no letters", 1, {"3456", "1234", "1"}, L"1", {{1, 3}}},
    {"space ends number mode", 1, {"3456", "1", " ", "1"}, L"1 a", {{1, 3}, {1, 1}}},
    {"the number sign ends number mode", 1, {"3456", "1", "3456", "1"}, L"1a", {{1, 3}, {1, 1}}},
    {"entering number mode ends capitals", 1, {"6", "3456", "3456", "1"}, L"a", {{1, 1}}},
    {"Persian chord 6 in number mode", 2, {"3456", "6"}, L"\u0651", {{33, 2}}},
    {"parentheses in English", 1, {"2356", "1", "2356"}, L"(a)", {{42, 1}, {1, 1}, {42, 2}}},
    {"parentheses in Persian", 2, {"2356", "1", "2356"}, L"(\u0627)", {{42, 1}, {1, 2}, {42, 2}}},
    {"prefix 56 times sign", 1, {"56", "236"}, L"\u00D7", {{41, 4}}},
    {"prefix 56 division sign", 1, {"56", "256"}, L"\u00F7", {{48, 4}}},
    {"prefix 56 brackets in Persian", 2, {"56", "12356", "1", "56", "23456"}, L"[\u0627]", {{21, 4}, {1, 2}, {19, 4}}},
    {"prefix 56 ends after one chord", 1, {"56", "36", "36"}, L"--", {{40, 4}, {40, 0}}},
    {"prefix 5 colon", 1, {"5", "25"}, L":", {{43, 1}}},
    {"prefix 5 Persian marks and quotes",
     2,
     {"5", "2", "5", "236", "5", "356"},
     L"\u064E\u00AB\u00BB",
     {{37, 5}, {41, 7}, {60, 7}}},
    {"prefix 5 quote in English", 1, {"5", "236"}, L"\"", {{41, 6}}},
    {"prefix 5 has no English fatha", 1, {"5", "2", "2"}, L",", {{37, 1}}},
    {"Persian Alt code after prefix 25", 2, {"25", "25"}, L"\u0652", {{43, 6}}},
    {"English 25 twice only sets prefix 25 again", 1, {"25", "25", "1234"}, L"%", {{3, 6}}},
    {"percent after prefix 25", 2, {"25", "1234"}, L"%", {{3, 6}}},
    {"prefix 25 survives prefix 56", 2, {"25", "56", "25"}, L"\u0652", {{43, 6}}},
    {"prefix 25 ends after another chord", 1, {"25", "1", "1234"}, L"ap", {{1, 1}, {3, 1}}},
    {"prefix 246 survives other chords", 1, {"246", "1", "135"}, L"a*", {{1, 1}, {44, 7}}},
    {"chord 45 ends prefix 246", 1, {"246", "45", "135"}, L"o", {{44, 1}}},
    {"space ends prefix 246", 1, {"246", " ", "135"}, L" o", {{44, 1}}},
    {"star ends prefix 246", 1, {"246", "135", "135"}, L"*o", {{44, 7}, {44, 1}}},
    {"number mode keeps prefix 5 chord 2", 2, {"3456", "5", "2"}, L"\u064E", {{37, 5}}},
    {"number mode drops prefix 5 chord 23", 2, {"3456", "5", "23"}, L"", {}},
    {"space ends prefix 5", 2, {"5", " ", "2"}, L" \u060C", {{37, 2}}},
};

class ChordModes : public BrailleSession {};

TEST_F(ChordModes, SequencesTypeWhatTheModesSay) {
    for (const auto& c : kSequences) {
        Restart();
        Start(c.language);
        Chords(c.chords);
        EXPECT_EQ(Typed(), c.text) << c.what;
        EXPECT_EQ(BrailleNotices(), c.notices) << c.what;
    }
}

TEST_F(ChordModes, ParenthesisStateIsSharedByBothLanguages) {
    Start(1);
    Chord("2356");
    SetLanguage(2);
    Chord("2356"); // closes: Shift+9 on the Persian layout
    EXPECT_EQ(english.Text(), L"(");
    EXPECT_EQ(persian.Text(), L")");
    EXPECT_EQ(BrailleNotices(), (Notices {{42, 1}, {42, 2}}));
}

TEST_F(ChordModes, TheTimesSignIsOneAnsiCharacterMessage) {
    Start(1);
    Chords({"56", "236"});
    EXPECT_EQ(english.MessagesOf(kel::hook::WM_CHAR), (Notices {{0xD7, 0x80000000u}}));
}

TEST_F(ChordModes, LanguageFollowsTheKeyboardLayoutWhenTheBlockLeavesItOpen) {
    Start(0);
    desktop.SetFocus(englishId);
    Chord("1");
    desktop.SetFocus(persianId);
    Chord("1");
    EXPECT_EQ(english.Text(), L"a");
    EXPECT_EQ(persian.Text(), L"\u0627");
}

TEST_F(ChordModes, UnderAnUnknownLayoutOnlyTheCommonEntriesType) {
    kel::testing::SimWindow russian {desktop.Keys(), 0x04190419};
    kel::hook::WindowId russianId = desktop.AddWindow(russian);
    Start(0);
    desktop.SetFocus(russianId);
    // Letters, the capital sign and the parenthesis type nothing; chord 4,
    // prefix 56 with 36, the number sign and prefix 246 with 135 still work.
    Chords({"1", "6", "2356", "4", "56", "36", "3456", "1", "3456", "246", "135"});
    EXPECT_EQ(russian.Text(), L"@-1*");
    EXPECT_EQ(BrailleNotices(), (Notices {{56, 1}, {40, 4}, {1, 3}, {44, 7}}));
    desktop.RemoveWindow(russianId);
}

TEST_F(ChordModes, AShiftSendWhileShiftIsStillHeldIsDroppedButItsModesChange) {
    Start(1);
    Chord("6");
    // As if the Shift of a previous send had not been let go yet.
    library->State().modes.shiftDown.store(1);
    Chord("1");
    EXPECT_EQ(Typed(), L"");
    EXPECT_EQ(BrailleNotices(), Notices {});
    library->State().modes.shiftDown.store(0);
    Chord("1"); // capital next was used up by the dropped letter
    EXPECT_EQ(Typed(), L"a");
}

TEST_F(ChordModes, WithoutANotifyWindowTypingGoesOn) {
    Start(2);
    SetField(BrailleSharedState::kNotifyWindowOffset, 0);
    Chord("1");
    EXPECT_EQ(Typed(), L"\u0627");
    EXPECT_TRUE(braille.Messages().empty());
}

} // namespace
} // namespace tavu::testing
