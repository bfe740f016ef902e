// The targets the duration trees learn: the teacher's ms at the voice's tempo,
// never shorter than MBROLA renders, with stressed vowels drawn out.
#include <gtest/gtest.h>

#include <vector>

#include "tools/prosody-model-tool/duration_harvest.h"

namespace {

using prosody_models::DurationSample;

DurationSample Sample(int teacher, float mean, bool heldOut) {
    DurationSample s;
    s.teacher = teacher;
    s.mean = mean;
    s.deviation = 10.0f;
    s.heldOut = heldOut;
    return s;
}

TEST(DurationHarvest, TargetsTakeTheVoicesTempoAndNoneIsUnder20Ms) {
    // Training phones: 100 + 10 teacher ms against means adding up to 99; the
    // short one is raised to 20 ms, so the factor is 0.79 (79 + 20 = 99), not
    // 0.9. Held-out phones are scaled but do not set it.
    std::vector<DurationSample> samples {Sample(100, 88, false), Sample(10, 11, false), Sample(200, 50, true),
                                         Sample(15, 50, true), Sample(30, 50, true)};
    EXPECT_NEAR(prosody_models::MatchTempo(samples), 0.79, 1e-9);
    const double want[] = {79.0, 20.0, 158.0, 20.0, 23.7};
    for (size_t k = 0; k < samples.size(); ++k) EXPECT_NEAR(samples[k].target, want[k], 1e-9) << k;
    EXPECT_EQ(samples[1].teacher, 10); // the samples file keeps what the teacher said
    EXPECT_NEAR(samples[1].Score(), (20.0 - 11.0) / 10.0, 1e-9);
}

// A vowel sample: stressed or not, in a phrase's last syllable or not.
DurationSample Vowel(double target, bool stressed, bool phraseFinal, bool heldOut = false) {
    DurationSample s = Sample(0, 80, heldOut);
    s.tree = 2;
    s.target = target;
    s.features[prosody_models::DurationFeatureAt("syl_stress")] = stressed ? 1 : 0;
    s.features[prosody_models::DurationFeatureAt("syl_place_in_phrase")] = phraseFinal ? 3 : 2;
    return s;
}

TEST(DurationHarvest, StressedAndPhraseFinalVowelsAreDrawnOutAndTheVowelsKeepTheirTime) {
    std::vector<DurationSample> samples {Vowel(100, true, false), Vowel(100, false, true), Vowel(100, false, false),
                                         Vowel(100, false, false), Vowel(100, true, false, true),
                                         Vowel(21, false, false)};
    DurationSample consonant = Sample(0, 60, false);
    consonant.tree = 1;
    consonant.target = 70;
    consonant.features[prosody_models::DurationFeatureAt("syl_stress")] = 1;
    samples.push_back(consonant);

    const prosody_models::StressFactors f = prosody_models::DrawOutStressedVowels(samples, 1.25);
    EXPECT_NEAR(f.stressed / f.unstressed, 1.25, 1e-12);
    // Drawn out 200 ms, the others 221: 200 a + 221 b = 421 with a = 1.25 b.
    EXPECT_NEAR(f.unstressed, 421.0 / (1.25 * 200 + 221), 1e-12);
    EXPECT_NEAR(samples[0].target, 100 * f.stressed, 1e-9);
    EXPECT_NEAR(samples[1].target, 100 * f.stressed, 1e-9); // the phrase's last syllable
    EXPECT_NEAR(samples[2].target, 100 * f.unstressed, 1e-9);
    EXPECT_DOUBLE_EQ(samples[4].target, 100); // held out: the teacher's own
    EXPECT_DOUBLE_EQ(samples[5].target, 20);  // shortened, but not under 20 ms
    EXPECT_DOUBLE_EQ(samples[6].target, 70);  // consonants keep theirs

    // Without a stressed or an unstressed vowel to weigh, nothing changes.
    std::vector<DurationSample> stressedOnly {Vowel(90, true, false)};
    const prosody_models::StressFactors none = prosody_models::DrawOutStressedVowels(stressedOnly, 1.25);
    EXPECT_DOUBLE_EQ(none.stressed, 1.0);
    EXPECT_DOUBLE_EQ(stressedOnly[0].target, 90);
}

} // namespace
