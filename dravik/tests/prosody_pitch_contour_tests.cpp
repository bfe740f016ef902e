// The pitch curve: an accent's rise and fall along the easing curve,
// overlapping accents and the lines between them, the three values read back
// per phoneme, the clamp around the voice's mean, and the utterances that
// draw no curve.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dravik/shared/error/error.h"
#include "dravik/shared/logger/logger.h"
#include "dravik/stages/prosody/phones/phone_table.h"
#include "dravik/stages/prosody/pitch/f0_prediction.h"
#include "platform/text/utf.h"
#include "testing/scratch_dir.h"

namespace {

using namespace nsDSP;

F0Target Accent(float time, float span, float shape, float slope, float value) {
    F0Target t;
    t.m_nType = TargetType::kSyllable;
    t.m_fTime = time;
    t.m_fSpan = span;
    t.m_fShape = shape;
    t.m_fSlope = slope;
    t.m_fValue = value;
    return t;
}

// The easing of the accents, worked out from its definition: 0 at the start
// of a phase, 2 at its end.
double Eased(double share) {
    const double q = 2 * share;
    return q < 1 ? q * q : 2 - (2 - q) * (2 - q);
}

class PitchContour : public ::testing::Test {
protected:
    CProsodySettings settings; // f0mean 120, f0std 25
    CF0Prediction pitch {nullptr, &settings};
};

TEST_F(PitchContour, AnAccentRisesAndFallsAlongTheEasingCurve) {
    pitch.AllocateCurve(1.0f);
    ASSERT_EQ(pitch.Curve().size(), 101u);
    // Span 0.2 s, shape 0, slope 20 Hz, 150 Hz at 0.5 s: from 140 Hz at 0.4 s
    // up to 150 Hz, and from there down towards 140 Hz at 0.6 s.
    pitch.DrawTarget(Accent(0.5f, 0.2f, 0.0f, 20.0f, 150.0f));
    const std::vector<double>& curve = pitch.Curve();
    for (int k = 0; k <= 10; ++k) {
        EXPECT_NEAR(curve[static_cast<size_t>(40 + k)], 140 + 5 * Eased(k / 10.0), 1e-3) << "rise " << k;
        EXPECT_NEAR(curve[static_cast<size_t>(51 + k)], 150 - 5 * Eased(k / 10.0), 1e-3) << "fall " << k;
    }
    // Slow start, fast middle, slow end.
    EXPECT_NEAR(curve[41] - curve[40], 0.2, 1e-3);
    EXPECT_NEAR(curve[45] - curve[44], 1.8, 1e-3);
    EXPECT_NEAR(curve[50] - curve[49], 0.2, 1e-3);
    EXPECT_EQ(curve[39], 0.0);
    EXPECT_EQ(curve[62], 0.0);
}

TEST_F(PitchContour, OverlappingAccentsKeepTheHigherSampleAndLinesOverwrite) {
    pitch.AllocateCurve(1.0f);
    const F0Target high = Accent(0.3f, 0.2f, 0.0f, 20.0f, 150.0f);
    const F0Target low = Accent(0.35f, 0.2f, 0.0f, 20.0f, 130.0f);
    pitch.DrawTarget(high);
    const std::vector<double> alone = pitch.Curve();
    pitch.DrawTarget(low);
    const std::vector<double>& both = pitch.Curve();
    for (size_t k = 0; k < both.size(); ++k) EXPECT_GE(both[k], alone[k]) << k;
    EXPECT_DOUBLE_EQ(both[30], alone[30]);             // the higher accent's peak stays
    EXPECT_NEAR(both[42], 130 - 5 * Eased(0.6), 1e-3); // past the high fall, the low accent's
    // A shape of 1 is all rise, -1 all fall.
    const F0Target rise = Accent(0.8f, 0.1f, 1.0f, 20.0f, 140.0f);
    pitch.DrawTarget(rise);
    EXPECT_NEAR(both[70], 120.0, 1e-3);
    EXPECT_NEAR(both[80], 140.0, 1e-3);
    EXPECT_EQ(both[81], 0.0);

    // The line from the high accent's fall end (0.4 s, 140 Hz) to the rise's
    // start (0.7 s, 120 Hz) overwrites the low accent's samples.
    pitch.ConnectTargets(high, rise);
    EXPECT_NEAR(both[40], alone[40], 1e-3);
    for (int j = 41; j < 70; ++j) EXPECT_NEAR(both[static_cast<size_t>(j)], 140 - (j - 40) * 20.0 / 30, 1e-3) << j;
    // Targets whose phases meet are not connected.
    const std::vector<double> before = both;
    pitch.ConnectTargets(high, low);
    EXPECT_EQ(both, before);
}

TEST_F(PitchContour, OnlyWritesOutsideTheCurveAreLoggedOncePerTarget) {
    kel::testing::ScratchDir dir {"pitch-exceed"};
    CLogger logger(dir.File("log.txt"));
    logger.InitLogger();
    CF0Prediction logged(&logger, &settings);
    logged.AllocateCurve(0.2f);
    // Inside the curve: the second accent loses every sample to the first.
    logged.DrawTarget(Accent(0.1f, 0.1f, 0.0f, 20.0f, 150.0f));
    logged.DrawTarget(Accent(0.1f, 0.1f, 0.0f, 20.0f, 140.0f));
    // Running past both ends: a rise from before 0, a fall beyond 0.2 s and
    // a line out of the curve, one line each.
    logged.DrawTarget(Accent(0.05f, 0.3f, 0.0f, 20.0f, 150.0f));
    logged.DrawTarget(Accent(0.15f, 0.3f, 0.0f, 20.0f, 150.0f));
    logged.ConnectTargets(Accent(0.1f, 0.0f, 0.0f, 0.0f, 150.0f), Accent(0.5f, 0.0f, 0.0f, 0.0f, 150.0f));
    logger.Close();
    const std::wstring log = kel::text::Utf16LeBytesToWide(dir.Read("log.txt"));
    size_t lines = 0;
    for (size_t at = 0; (at = log.find(L"] Exceed\r\n", at)) != std::wstring::npos; ++at) ++lines;
    EXPECT_EQ(lines, 3u) << kel::text::WideToUtf8(log);
}

// One word whose phonemes last the given ms, its first syllable the target
// of index target, and the target list that places it.
CDataTree& SamplingWord(CDataTree& tree, const std::vector<int16_t>& durations, int32_t target) {
    CWord word;
    for (int16_t d : durations) {
        CPhoneme p = LookupPhone('a');
        p.duration = d;
        word.phonemes.push_back(p);
    }
    CSyllable syllable;
    syllable.phonemeCount = static_cast<int32_t>(durations.size());
    syllable.target = target;
    word.syllables.push_back(syllable);
    tree.words.push_back(word);
    return tree;
}

std::vector<int> Pitches(const CWord& word) {
    std::vector<int> out;
    for (const CPhoneme& p : word.phonemes)
        for (int16_t v : p.pitch) out.push_back(v);
    return out;
}

TEST_F(PitchContour, EachPhonemeReadsThreePartsOfItsSamples) {
    pitch.AllocateCurve(1.0f);
    // A ramp: sample j is 100.5 + j for j = 1 ... 99; samples 0 and 100 stay 0.
    F0Target from = Accent(0.0f, 0.0f, 0.0f, 0.0f, 100.5f);
    F0Target to = Accent(1.0f, 0.0f, 0.0f, 0.0f, 200.5f);
    pitch.ConnectTargets(from, to);
    ASSERT_NEAR(pitch.Curve()[12], 112.5, 1e-9);

    CDataTree tree(&settings);
    tree.pitchTargets.resize(3);
    tree.pitchTargets[1].m_fPosStart = 0.1f; // 10 samples in
    tree.pitchTargets[2].m_fPosStart = 0.01f;
    SamplingWord(tree, {25, 10, 5, 50}, 1);
    SamplingWord(tree, {10}, 2);
    pitch.DeterminePhonemeF0(tree);
    // The window starts a sample before the phoneme; the sums are cut to
    // whole Hz as they grow.
    EXPECT_EQ(Pitches(tree.words[0]), (std::vector<int> {
                                          109, 110, 110, // 25 ms: parts of 1, 1, 0; the last copies the middle
                                          111, 111, 111, // 10 ms: one sample for all three
                                          -1, -1, -1,    // 5 ms: no sample
                                          112, 114, 116, // 50 ms: 2, 2, 1
                                      }));
    // A sample of 0 is no pitch.
    EXPECT_EQ(Pitches(tree.words[1]), (std::vector<int> {-1, -1, -1}));
}

TEST_F(PitchContour, APhonemeAtTimeZeroReadsNothingBeforeTheCurve) {
    pitch.AllocateCurve(1.0f);
    // A ramp of 1 Hz a sample that reaches into sample 0 (101 Hz).
    F0Target from = Accent(-0.02f, 0.0f, 0.0f, 0.0f, 100.0f);
    F0Target to = Accent(1.0f, 0.0f, 0.0f, 0.0f, 202.0f);
    pitch.ConnectTargets(from, to);
    ASSERT_NEAR(pitch.Curve()[0], 101.0, 1e-6);
    CDataTree tree(&settings);
    tree.pitchTargets.resize(1);
    SamplingWord(tree, {20, 20}, 0);
    pitch.DeterminePhonemeF0(tree);
    // The first part would be the sample before time 0: it takes the middle's.
    EXPECT_EQ(Pitches(tree.words[0]), (std::vector<int> {101, 101, 101, 102, 103, 103}));
}

TEST_F(PitchContour, PitchIsHeldToTwoDeviationsAroundTheMean) {
    CDataTree tree(&settings);
    SamplingWord(tree, {10, 10}, 0);
    CPhoneme* p = tree.words[0].phonemes.data();
    p[0].pitch[0] = 50;
    p[0].pitch[1] = 200;
    p[1].pitch[0] = 100;
    p[1].pitch[1] = 170;
    p[1].pitch[2] = 69;
    // Without a curve nothing is touched.
    pitch.ClampPhonemeF0(tree);
    EXPECT_EQ(Pitches(tree.words[0]), (std::vector<int> {50, 200, -1, 100, 170, 69}));
    pitch.AllocateCurve(0.5f);
    pitch.ClampPhonemeF0(tree);
    EXPECT_EQ(Pitches(tree.words[0]), (std::vector<int> {70, 170, -1, 100, 170, 70}));
}

TEST_F(PitchContour, OneTargetDrawsNoCurveAndAnUnplacedEndIsRefused) {
    CDataTree tree(&settings);
    SamplingWord(tree, {100}, 0);
    tree.pitchTargets.resize(1);
    tree.pitchTargets[0].m_nType = TargetType::kPause;
    tree.pitchTargets[0].m_fPosEnd = 0.4f;
    pitch.AllocateCurve(1.0f);
    pitch.SynthesizeF0(tree);
    EXPECT_TRUE(pitch.Curve().empty());
    pitch.DeterminePhonemeF0(tree);
    pitch.ClampPhonemeF0(tree);
    EXPECT_EQ(Pitches(tree.words[0]), (std::vector<int> {-1, -1, -1}));

    tree.pitchTargets.resize(2);
    tree.pitchTargets[1].m_nType = TargetType::kBoundary;
    try {
        pitch.SynthesizeF0(tree);
        ADD_FAILURE() << "no error";
    } catch (const Dravik::CError& error) {
        EXPECT_STREQ(error.what(), "Function (CF0Prediction::SynthesizeF0):  m_fPosEnd is negative");
    }
}

} // namespace
