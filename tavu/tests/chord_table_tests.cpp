// Every chord on its own, in English and in Persian: the text the target window
// shows and the notice the braille program gets.
#include "tavu/tests/braille_session.h"

namespace tavu::testing {
namespace {

struct ChordCase {
    const char* chord;
    const wchar_t* english;
    Notices englishNotices;
    const wchar_t* persian;
    Notices persianNotices;
};

const ChordCase kChords[] = {
    {"1", L"a", {{1, 1}}, L"\u0627", {{1, 2}}},
    {"2", L",", {{37, 1}}, L"\u060C", {{37, 2}}},
    {"3", L"'", {{57, 1}}, L"\u0621", {{57, 5}}},
    {"4", L"@", {{56, 1}}, L"@", {{56, 1}}},
    {"5", L"", {}, L"", {}},
    {"6", L"", {}, L"\u0651", {{33, 2}}},
    {"12", L"b", {{2, 1}}, L"\u0628", {{2, 2}}},
    {"13", L"k", {{25, 1}}, L"\u06A9", {{25, 2}}},
    {"14", L"c", {{7, 1}}, L"\u0686", {{7, 2}}},
    {"15", L"e", {{36, 1}}, L"\u0650", {{36, 2}}},
    {"16", L"", {}, L"\u0629", {{54, 2}}},
    {"23", L";", {{49, 1}}, L"\u061B", {{49, 2}}},
    {"24", L"i", {{32, 1}}, L"\u06CC", {{32, 2}}},
    {"25", L"", {}, L"", {}},
    {"26", L"", {}, L"\u064C", {{50, 2}}},
    {"34", L"/", {{52, 1}}, L"/", {{52, 2}}},
    {"35", L"", {}, L"\u064D", {{51, 2}}},
    {"36", L"-", {{40, 0}}, L"-", {{40, 0}}},
    {"45", L"", {}, L"", {}},
    {"46", L"", {}, L"", {}},
    {"56", L"", {}, L"", {}},
    {"123", L"l", {{27, 1}}, L"\u0644", {{27, 2}}},
    {"124", L"f", {{23, 1}}, L"\u0641", {{23, 2}}},
    {"125", L"h", {{31, 1}}, L"\u0647", {{31, 2}}},
    {"126", L"", {}, L"\u063A", {{22, 2}}},
    {"134", L"m", {{28, 1}}, L"\u0645", {{28, 2}}},
    {"135", L"o", {{44, 1}}, L"", {}},
    {"136", L"u", {{45, 1}}, L"\u064F", {{45, 2}}},
    {"145", L"d", {{10, 1}}, L"\u062F", {{10, 2}}},
    {"146", L"", {}, L"\u0634", {{16, 2}}},
    {"156", L"", {}, L"\u062D", {{8, 2}}},
    {"234", L"s", {{15, 1}}, L"\u0633", {{15, 2}}},
    {"235", L"!", {{39, 0}}, L"!", {{39, 0}}},
    {"236", L"?", {{41, 1}}, L"\u061F", {{41, 2}}},
    {"245", L"j", {{6, 1}}, L"\u062C", {{6, 2}}},
    {"246", L"", {}, L"", {}},
    {"256", L".", {{48, 0}}, L".", {{48, 0}}},
    {"345", L"|", {{34, 1}}, L"\u0622", {{34, 2}}},
    {"346", L"", {}, L"\u0698", {{14, 2}}},
    {"356", L"", {}, L"", {}},
    {"456", L"_", {{58, 1}}, L"_", {{58, 2}}},
    {"1234", L"p", {{3, 1}}, L"\u067E", {{3, 2}}},
    {"1235", L"r", {{12, 1}}, L"\u0631", {{12, 2}}},
    {"1236", L"v", {{46, 1}}, L"", {}},
    {"1245", L"g", {{26, 1}}, L"\u06AF", {{26, 2}}},
    {"1246", L"", {}, L"\u0636", {{18, 2}}},
    {"1256", L"\\", {{53, 5}}, L"\u0624", {{53, 2}}},
    {"1345", L"n", {{29, 1}}, L"\u0646", {{29, 2}}},
    {"1346", L"x", {{9, 1}}, L"\u062E", {{9, 2}}},
    {"1356", L"z", {{13, 1}}, L"\u0632", {{13, 2}}},
    {"1456", L"", {}, L"\u062B", {{5, 2}}},
    {"2345", L"t", {{4, 1}}, L"\u062A", {{4, 2}}},
    {"2346", L"", {}, L"\u0630", {{11, 2}}},
    {"2356", L"(", {{42, 1}}, L"(", {{42, 1}}},
    {"2456", L"w", {{30, 1}}, L"\u0648", {{30, 2}}},
    {"3456", L"", {}, L"", {}},
    {"12345", L"q", {{24, 1}}, L"\u0642", {{24, 2}}},
    {"12346", L"", {}, L"\u0635", {{17, 2}}},
    {"12356", L"", {}, L"\u0639", {{21, 2}}},
    {"12456", L"", {}, L"", {}},
    {"13456", L"y", {{47, 1}}, L"\u0626", {{47, 2}}},
    {"23456", L"", {}, L"\u0637", {{19, 2}}},
    {"123456", L"", {}, L"\u0638", {{20, 2}}},
};

class ChordTable : public BrailleSession {};

TEST_F(ChordTable, EveryChordTypesItsCharacterInEnglishAndPersian) {
    ASSERT_EQ(std::size(kChords), 63u);
    for (uint32_t language : {1u, 2u}) {
        for (const auto& c : kChords) {
            Restart();
            Start(language);
            Chord(c.chord);
            const wchar_t* text = language == 1 ? c.english : c.persian;
            const Notices& notices = language == 1 ? c.englishNotices : c.persianNotices;
            EXPECT_EQ(Typed(), text) << "chord " << c.chord << " language " << language;
            EXPECT_EQ(BrailleNotices(), notices) << "chord " << c.chord << " language " << language;
            EXPECT_FALSE(desktop.Keys().IsHeld(kel::hook::VK_SHIFT)) << "Shift left held after " << c.chord;
        }
    }
}

TEST_F(ChordTable, KeysArePostedWithTheirScanCodesAndShiftIsPressedAroundThem) {
    Start(2);
    Chord("2"); // Shift+T
    using kel::testing::WindowMessage;
    std::vector<WindowMessage> expected = {
        {kel::hook::WM_KEYDOWN, kel::hook::VK_SHIFT, 0x002A0001},
        {kel::hook::WM_KEYDOWN, 'T', 0x00140001},
        {kel::hook::WM_KEYUP, 'T', 0xC0140001},
        {kel::hook::WM_KEYUP, kel::hook::VK_SHIFT, 0xC02A0001},
    };
    EXPECT_EQ(persian.Messages(), expected);

    // The letter U and the Persian letter of chord 123 are posted like every other key.
    Restart();
    Start(1);
    Chord("136");
    EXPECT_EQ(english.Messages(), (std::vector<WindowMessage> {{kel::hook::WM_KEYDOWN, 'U', 0x00160001},
                                                               {kel::hook::WM_KEYUP, 'U', 0xC0160001}}));
    Restart();
    Start(2);
    Chord("123");
    EXPECT_EQ(persian.Messages(), (std::vector<WindowMessage> {{kel::hook::WM_KEYDOWN, 'G', 0x00220001},
                                                               {kel::hook::WM_KEYUP, 'G', 0xC0220001}}));
}

} // namespace
} // namespace tavu::testing
