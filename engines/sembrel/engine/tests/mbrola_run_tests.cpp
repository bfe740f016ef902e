// What keeps MBROLA's speech whole, taken on its own: phone lines too long
// for MBROLA split into lines it takes, and where a run stands when MBROLA
// fails in its middle.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engines/sembrel/engine/long_phone_lines.h"
#include "engines/sembrel/engine/mbrola_resume.h"
#include "engines/sembrel/engine/phone_line_duration.h"

namespace {

using sembrel::MbrolaResume;
using sembrel::SplitLongPhoneLines;

TEST(LongPhoneLines, ALineLongerThanTheLongestBecomesLinesOfTheSamePhoneWithItsContour) {
    const struct {
        const char* lines;
        std::optional<std::string> split;
    } cases[] = {
        {"a 100 50 120\n_ 2500\n", std::nullopt},
        {"_ 6000\n", "_ 2000\n_ 2000\n_ 2000\n"},
        {"b 60\na 5000 0 100 100 200\nd 60\n", "b 60\na 2500 0 100 100 150\na 2500 0 150 100 200\nd 60\n"},
        // A point inside a piece stays where it was; the pitch is level before the first point.
        {"a 5000 25 100\n", "a 2500 0 100 50 100 100 100\na 2500 0 100 100 100\n"},
        // The pieces add up to the line, whatever is left over.
        {"_ 7001", "_ 2334\n_ 2333\n_ 2334\n"},
        {";; T = 2\n_ 3000\n#\n", ";; T = 2\n_ 1500\n_ 1500\n#\n"},
        {"a abc 50 120\n", std::nullopt}, // no line MBROLA reads either
        {"a 1e9\n", std::nullopt},        // no speech: left as it is
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        const std::optional<std::string> split = SplitLongPhoneLines(c.lines, 2500);
        EXPECT_EQ(split, c.split);
        if (split) {
            EXPECT_DOUBLE_EQ(sembrel::PhoneLinesDurationMs(split->c_str()), sembrel::PhoneLinesDurationMs(c.lines));
        }
    }
}

TEST(MbrolaResume, AFailedRunGoesOnFromTheFirstPieceNotReadWholeLeavingOutWhatWasHeard) {
    const std::vector<std::string_view> pieces = {"a 100\n", "b 100\n", "d 100\n"}; // 1,600 samples each
    MbrolaResume run;
    run.Start(pieces, 16);
    EXPECT_EQ(run.Heard(2000), 0);
    auto rest = run.Failed(); // in the second piece, 400 samples of it heard
    ASSERT_TRUE(rest);
    EXPECT_EQ(*rest, (std::vector<std::string_view> {"b 100\n", "d 100\n"}));
    EXPECT_EQ(run.Heard(300), 300);
    EXPECT_EQ(run.Heard(300), 100);
    EXPECT_EQ(run.Heard(300), 0);
    EXPECT_EQ(run.Heard(1000), 0);
    rest = run.Failed(); // the second piece done, 300 samples of the third heard
    ASSERT_TRUE(rest);
    EXPECT_EQ(*rest, (std::vector<std::string_view> {"d 100\n"}));
    EXPECT_EQ(run.Heard(1599), 300);
    EXPECT_FALSE(run.Failed()) << "failed again before its first piece was read whole";

    run.Start(pieces, 16);
    rest = run.Failed(); // at once: everything again
    ASSERT_TRUE(rest);
    EXPECT_EQ(rest->size(), 3u);
    EXPECT_FALSE(run.Failed());

    run.Start(pieces, 16);
    run.Heard(4800);
    rest = run.Failed(); // after all its audio: nothing is left to say
    ASSERT_TRUE(rest);
    EXPECT_TRUE(rest->empty());
}

} // namespace
