#pragma once
// A voice's prosody settings from its Global.dat: mean pitch and spread, the
// pauses of the three break levels, and ratios that scale the phone
// statistics. A key that is missing, empty or out of range keeps the value a
// new object has, so a short or damaged file never gives 0 ms phones or 0 Hz.
#include <cstdint>
#include <string>

#include "dravik/stages/prosody/phones/phone_table.h"

class CLogger;

namespace nsDSP {

class CProsodySettings {
public:
    double f0mean = 120.0;
    double f0std = 25.0;
    double intensitymean = 250.0;
    double intensitystd = 180.0;
    uint16_t break1_interword = 60;
    uint16_t break2_intersentence = 250;
    uint16_t break3_endofsentence = 400;
    double breakrate = 1.0;
    double speechrate = 1.0;
    double duration_std_compression_ratio = 1.0;
    double f0std_compression_ratio = 1.0;
    double intensity_mean_compression_ratio = 1.0;
    double intensity_std_compression_ratio = 1.0;

    // Reads every key of path's section "general" (logging the values it
    // refuses), then scales statistics and f0std by the ratios that are not 1.
    void Load(const std::wstring& path, PhoneStatisticsTable& statistics, CLogger* logger);
    void ApplyRatios(PhoneStatisticsTable& statistics);
};

} // namespace nsDSP
