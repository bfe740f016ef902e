// The targets the duration trees learn: the teacher's ms at the voice's tempo,
// never shorter than MBROLA renders.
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
    // Training phones: 100 + 10 teacher ms against means adding up to 99, so
    // the factor is 0.9; held-out phones are scaled but do not set it.
    std::vector<DurationSample> samples {Sample(100, 88, false), Sample(10, 11, false), Sample(200, 50, true),
                                         Sample(15, 50, true), Sample(23, 50, true)};
    EXPECT_DOUBLE_EQ(prosody_models::MatchTempo(samples), 0.9);
    const double want[] = {90.0, 20.0, 180.0, 20.0, 20.7};
    for (size_t k = 0; k < samples.size(); ++k) EXPECT_NEAR(samples[k].target, want[k], 1e-9) << k;
    EXPECT_EQ(samples[1].teacher, 10); // the samples file keeps what the teacher said
    EXPECT_NEAR(samples[1].Score(), (20.0 - 11.0) / 10.0, 1e-9);
}

} // namespace
