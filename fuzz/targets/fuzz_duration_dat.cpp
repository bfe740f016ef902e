// Duration.dat: any file fills the phone table's duration columns or is
// refused with a thrown text, every value read being finite, and the same
// table reads the shipped file afterwards as a fresh one does.
#include <cmath>

#include "dravik/shared/error/error.h"
#include "dravik/stages/prosody/duration/duration_statistics.h"
#include "fuzz/targets/fuzz_support.h"

namespace {

bool Same(const nsDSP::PhoneStatisticsTable& a, const nsDSP::PhoneStatisticsTable& b) {
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].durationMean != b[i].durationMean || a[i].durationStd != b[i].durationStd) return false;
    return true;
}

std::wstring g_good;
nsDSP::PhoneStatisticsTable g_expected;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_good = fuzz::Wide(fuzz::Shipped("voices/dalo/Duration.dat"));
    g_expected = nsDSP::DefaultDurationStatistics();
    nsDSP::ReadDurationStatistics(g_good, g_expected);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::wstring path = fuzz::Wide(fuzz::WriteInput("Duration.dat", data, size));
    nsDSP::PhoneStatisticsTable table = nsDSP::DefaultDurationStatistics();
    bool refused = false;
    try {
        nsDSP::ReadDurationStatistics(path, table);
    } catch (const Dravik::CError&) {
        refused = true;
    }
    for (const auto& row : table)
        fuzz::Expect(std::isfinite(row.durationMean) && std::isfinite(row.durationStd) && row.durationMean >= 0 &&
                         row.durationStd >= 0,
                     "a duration that is no finite, positive number");
    if (refused || (size & 1)) {
        nsDSP::ReadDurationStatistics(g_good, table);
        fuzz::Expect(Same(table, g_expected), "the shipped file reads differently after another file");
    }
    return 0;
}
