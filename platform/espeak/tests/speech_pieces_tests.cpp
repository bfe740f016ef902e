// The pieces a request's text is spoken in, with an eSpeak made up for the
// test: a clause ends after a full stop and a blank, a "w" comes to ten
// phoneme characters and anything else to one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/espeak/speech_pieces.h"
#include "testing/repeat.h"

namespace kel::espeak {
namespace {

using kel::testing::Repeat;

class FakeSynthesizer : public PieceSynthesizer {
public:
    size_t LongestWord(const std::wstring& text) override {
        size_t longest = 0, word = 0;
        for (wchar_t c : text) longest = std::max(longest, word = c == L' ' ? 0 : word + Weight(c));
        return longest;
    }
    Clause FirstClause(const wchar_t* text) override {
        ++measured;
        Clause clause;
        size_t word = 0;
        for (; text[clause.end]; ++clause.end) {
            const wchar_t c = text[clause.end];
            clause.phonemes += Weight(c);
            clause.longestWord = std::max(clause.longestWord, word = c == L' ' ? 0 : word + Weight(c));
            if (c == L'.' && text[clause.end + 1] == L' ') {
                clause.end += 2;
                break;
            }
        }
        return clause;
    }
    bool Speak(const std::wstring& piece, bool endPause) override {
        pieces.push_back(piece);
        pauses.push_back(endPause);
        return pieces.size() != stopAfter;
    }

    std::wstring Joined() const {
        std::wstring all;
        for (const std::wstring& piece : pieces) all += piece;
        return all;
    }

    std::vector<std::wstring> pieces;
    std::vector<bool> pauses;
    size_t measured = 0;
    size_t stopAfter = 0;

private:
    static size_t Weight(wchar_t c) { return c == L'w' ? 10 : c == L' ' ? 0 : 1; }
};

TEST(SpeechPieces, AShortTextIsOneRequestAndNothingIsMeasured) {
    FakeSynthesizer synth;
    EXPECT_TRUE(SpeakInPieces(L"Hello world. How are you?", false, synth));
    EXPECT_EQ(synth.pieces, std::vector<std::wstring> {L"Hello world. How are you?"});
    EXPECT_EQ(synth.measured, 0u);
}

TEST(SpeechPieces, ALongTextGoesInWholeClausesThatKeepTheirPausesItsFirstClauseAlone) {
    FakeSynthesizer synth;
    const std::wstring text = Repeat(L"This is a sentence of some length. ", 60) + L"The end";
    EXPECT_TRUE(SpeakInPieces(text, false, synth));
    EXPECT_EQ(synth.Joined(), text);
    ASSERT_GT(synth.pieces.size(), 2u);
    EXPECT_EQ(synth.pieces[0], L"This is a sentence of some length. ") << "the first audio waits for one clause";
    EXPECT_TRUE(synth.pauses[0]);
    for (size_t i = 1; i + 1 < synth.pieces.size(); ++i) {
        EXPECT_GE(synth.pieces[i].size(), kPieceChars);
        EXPECT_LT(synth.pieces[i].size(), kPieceChars + 40);
        EXPECT_EQ(synth.pieces[i].substr(synth.pieces[i].size() - 2), L". ");
        EXPECT_TRUE(synth.pauses[i]);
    }
    EXPECT_FALSE(synth.pauses.back()) << "the request ends as one request would";
}

TEST(SpeechPieces, AClauseTooLongForEspeakIsCutAtBlanksWithoutPausesInside) {
    FakeSynthesizer synth;
    const std::wstring dense = Repeat(L"w ", 150); // 1,500 phoneme characters in one clause
    const std::wstring text = L"Hello there, friend. " + dense + L". Bye now, friend.";
    EXPECT_TRUE(SpeakInPieces(text, false, synth));
    EXPECT_EQ(synth.Joined(), text) << "nothing is lost";
    ASSERT_GE(synth.pieces.size(), 4u);
    EXPECT_EQ(synth.pieces.front(), L"Hello there, friend. ");
    EXPECT_TRUE(synth.pauses.front());
    for (size_t i = 1; i + 1 < synth.pieces.size(); ++i) {
        size_t phonemes = 0;
        for (wchar_t c : synth.pieces[i]) phonemes += c == L'w' ? 10 : c == L' ' ? 0 : 1;
        EXPECT_LE(phonemes, kLongestClausePhonemes);
        // Only the piece that ends the long clause keeps its pause.
        EXPECT_EQ(synth.pauses[i], i + 2 == synth.pieces.size());
    }
    EXPECT_EQ(synth.pieces.back(), L"Bye now, friend.");
}

TEST(SpeechPieces, ALongWordIsCutInItsOwnClauseAlone) {
    FakeSynthesizer synth;
    const std::wstring text = L"First clause here. " + std::wstring(40, L'w') + L" ends. " +
                              Repeat(L"And this is some more of it. ", 40);
    EXPECT_TRUE(SpeakInPieces(text, false, synth));
    ASSERT_GE(synth.pieces.size(), 4u);
    EXPECT_EQ(synth.pieces[0], L"First clause here. ");
    // 400 phoneme characters: in pieces of at most 150, the clause's pause after the last.
    std::wstring clause;
    size_t i = 1;
    for (; i < synth.pieces.size() && clause.find(L"ends. ") == std::wstring::npos; ++i) clause += synth.pieces[i];
    EXPECT_EQ(clause, Repeat(std::wstring(10, L'w') + L" ", 4) + L"ends. ");
    EXPECT_TRUE(synth.pauses[i - 1]);
    std::wstring rest;
    for (; i < synth.pieces.size(); ++i) rest += synth.pieces[i];
    EXPECT_EQ(rest, Repeat(L"And this is some more of it. ", 40)) << "the other clauses as they were";
}

TEST(SpeechPieces, AStoppedPieceEndsTheRequest) {
    FakeSynthesizer synth;
    synth.stopAfter = 2;
    EXPECT_FALSE(SpeakInPieces(Repeat(L"This is a sentence of some length. ", 60), false, synth));
    EXPECT_EQ(synth.pieces.size(), 2u);
}

} // namespace
} // namespace kel::espeak
