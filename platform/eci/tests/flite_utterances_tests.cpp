// How a run of text is cut before it reaches flite: runs within the bounds go
// over unchanged; longer ones are cut so that no utterance and no token is
// longer than flite handles in linear time and without overflowing.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/eci/flite_utterances.h"

namespace kel::eci {
namespace {

std::string Repeat(const std::string& unit, size_t times) {
    std::string text;
    for (size_t i = 0; i < times; ++i) text += unit;
    return text;
}

std::string WithoutBlanks(std::string text) {
    std::erase_if(text, [](char c) { return static_cast<unsigned char>(c) <= 0x20; });
    return text;
}

size_t LongestToken(const std::string& text) {
    size_t longest = 0, token = 0;
    for (char c : text) {
        token = static_cast<unsigned char>(c) <= 0x20 ? 0 : token + 1;
        longest = std::max(longest, token);
    }
    return longest;
}

TEST(FliteUtterances, TextWithinTheBoundsGoesOverUnchanged) {
    const std::string cases[] = {
        "",
        "   ",
        "Hello world, this is a test.",
        "  Leading and trailing blanks stay.\n",
        Repeat("?", kFliteMaxToken),
        "Pneumonoultramicroscopicsilicovolcanoconiosis is a long word.",
        Repeat("Short words fill this run. ", kFliteMaxUtterance / 27),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(FliteUtterances(text), std::vector<std::string> {text});
    }
}

TEST(FliteUtterances, LongRunsAreCutWithinTheBoundsAndKeepEveryCharacter) {
    // The first four ended in flite's buffer overflow, the next ones took time
    // growing with the square of their length.
    const std::string cases[] = {
        Repeat("?", 400),
        Repeat("!", 400),
        Repeat(".", 1000),
        "word" + Repeat(")", 5000),
        Repeat("\x28\x27\x2c\x2e", 250), // low bytes of Persian letters
        Repeat("a", 10000),
        Repeat("ab ", 5000),
        Repeat("One sentence, then the next. ", 400),
        "a" + Repeat(" ", 5000) + "b",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 40));
        std::vector<std::string> utterances = FliteUtterances(text);
        std::string joined;
        for (const std::string& utterance : utterances) {
            EXPECT_LE(utterance.size(), kFliteMaxUtterance);
            EXPECT_LE(LongestToken(utterance), kFliteMaxToken);
            EXPECT_FALSE(WithoutBlanks(utterance).empty());
            joined += utterance;
        }
        EXPECT_EQ(WithoutBlanks(joined), WithoutBlanks(text));
        // Each cut leaves at least half an utterance behind it, so the number
        // of flite calls grows with the length, not faster.
        EXPECT_LE(utterances.size(), 2 * text.size() / (kFliteMaxUtterance / 2 - kFliteMaxToken) + 1);
    }
}

TEST(FliteUtterances, CutsFallAfterAPhraseWhereOneIsNear) {
    std::string text = Repeat("Seven words make up this one sentence. ", 60);
    std::vector<std::string> utterances = FliteUtterances(text);
    ASSERT_GT(utterances.size(), 1u);
    for (size_t i = 0; i + 1 < utterances.size(); ++i) {
        EXPECT_EQ(utterances[i].back(), '.') << i;
        EXPECT_GE(utterances[i].size(), kFliteMaxUtterance / 2) << i;
        EXPECT_NE(utterances[i + 1].front(), ' ') << i;
    }
}

} // namespace
} // namespace kel::eci
