// Global.dat: any file sets the prosody settings and scales the phone
// table with finite values (a value out of range is logged and passed over),
// and the same settings object reads the shipped file afterwards as a fresh
// one does.
#include <cmath>
#include <tuple>

#include "dravik/stages/prosody/duration/duration_statistics.h"
#include "dravik/stages/prosody/settings/prosody_settings.h"
#include "fuzz/targets/fuzz_support.h"

namespace {

auto Fields(const nsDSP::CProsodySettings& s) {
    return std::make_tuple(s.f0mean, s.f0std, s.intensitymean, s.intensitystd, s.break1_interword,
                           s.break2_intersentence, s.break3_endofsentence, s.breakrate, s.speechrate,
                           s.duration_std_compression_ratio, s.f0std_compression_ratio,
                           s.intensity_mean_compression_ratio, s.intensity_std_compression_ratio);
}

std::wstring g_good;
nsDSP::CProsodySettings g_expected;
nsDSP::CProsodySettings* g_settings = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_good = fuzz::Wide(fuzz::Shipped("voices/dalo/Global.dat"));
    nsDSP::PhoneStatisticsTable table = nsDSP::DefaultDurationStatistics();
    g_expected.Load(g_good, table, nullptr);
    g_settings = new nsDSP::CProsodySettings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::wstring path = fuzz::Wide(fuzz::WriteInput("Global.dat", data, size));
    nsDSP::PhoneStatisticsTable table = nsDSP::DefaultDurationStatistics();
    g_settings->Load(path, table, nullptr);
    for (const auto& row : table)
        fuzz::Expect(std::isfinite(row.durationMean) && std::isfinite(row.durationStd) &&
                         std::isfinite(row.intensityMean) && std::isfinite(row.intensityStd),
                     "a scaled phone value that is not finite");
    fuzz::Expect(std::isfinite(g_settings->f0mean) && std::isfinite(g_settings->f0std),
                 "a pitch setting that is not finite");
    nsDSP::PhoneStatisticsTable again = nsDSP::DefaultDurationStatistics();
    g_settings->Load(g_good, again, nullptr);
    fuzz::Expect(Fields(*g_settings) == Fields(g_expected), "the shipped file reads differently after another file");
    return 0;
}
