#include "dravik/stages/prosody/settings/prosody_settings.h"

#include <cmath>
#include <cstdio>

#include "dravik/shared/logger/logger.h"
#include "dravik/stages/prosody/settings/ini.h"
#include "platform/files/input_file.h"
#include "platform/text/format.h"
#include "platform/text/utf.h"
#include "platform/win/profile_cache.h"

namespace nsDSP {
namespace {

// Bounds that keep every product finite and every integer conversion defined.
constexpr double kRatioMax = 10.0;
constexpr double kPitchMax = 1000.0;
constexpr const wchar_t* kRatioRange = L"above 0, at most 10";
constexpr const wchar_t* kPitchRange = L"above 0, at most 1000 Hz";

void Say(CLogger* logger, const std::wstring& line) {
    if (logger) logger->Log(line);
    std::fprintf(stderr, "dravik: %s\n", kel::text::WideToUtf8(line).c_str());
}

// A value outside what its field may hold leaves the field as it was; the
// log and stderr say so, with the file, the key, the value and the range.
void Refuse(CLogger* logger, const CIni& ini, const wchar_t* key, const wchar_t* range) {
    Say(logger, kel::text::Format(L"CProsodySettings::Load: {}: {}={} is out of range ({}) and was ignored.",
                                  ini.Path(), key, ini.ReadText(key), range));
}

// A value that is no number leaves the default; said as a refused one is.
bool Unreadable(const CIni& ini, const wchar_t* key, bool integer, const wchar_t* range, CLogger* logger) {
    if (!ini.IsUnreadable(key, integer)) return false;
    Say(logger, kel::text::Format(L"CProsodySettings::Load: {}: {}={} cannot be read ({}); the default is used.",
                                  ini.Path(), key, ini.ReadText(key), range));
    return true;
}

// A pause in ms, which the prosody holds in 16 bits: a larger value would
// come out as its low 16 bits, another pause altogether.
uint16_t ReadBreak(const CIni& ini, const wchar_t* key, uint16_t field, CLogger* logger) {
    constexpr const wchar_t* kRange = L"0 to 65535 ms";
    if (Unreadable(ini, key, true, kRange, logger)) return field;
    if (const std::optional<uint64_t> whole = ini.ReadWholeInt(key); whole && *whole > 0xFFFF) {
        Refuse(logger, ini, key, kRange);
        return field;
    }
    return static_cast<uint16_t>(ini.ReadInt(key, field));
}

// key's value when it lies in (0, max]; otherwise field keeps its value.
void ReadPositive(const CIni& ini, const wchar_t* key, double max, const wchar_t* range, double& field,
                  CLogger* logger) {
    if (Unreadable(ini, key, false, range, logger)) return;
    const double value = ini.ReadReal(field, key);
    if (value == field) return;
    if (std::isfinite(value) && value > 0.0 && value <= max)
        field = value;
    else
        Refuse(logger, ini, key, range);
}

void ReadFinite(const CIni& ini, const wchar_t* key, double& field, CLogger* logger) {
    constexpr const wchar_t* kRange = L"a finite number";
    if (Unreadable(ini, key, false, kRange, logger)) return;
    const double value = ini.ReadReal(field, key);
    if (std::isfinite(value))
        field = value;
    else
        Refuse(logger, ini, key, kRange);
}

} // namespace

void CProsodySettings::Load(const std::wstring& path, PhoneStatisticsTable& statistics, CLogger* logger) {
    const kel::win::ProfileReadScope oneReading;
    const CIni ini(path);
    // A file that gives no value at all is said, not taken for one that
    // sets every key to its default.
    if (const std::string problem = ini.Problem(); !problem.empty()) {
        Say(logger, kel::text::Utf8ToWide(kel::files::UnreadFileMessage(kel::text::WideToUtf8(path), problem)) +
                        L"; the default prosody settings are used.");
        ApplyRatios(statistics);
        return;
    }
    break1_interword = ReadBreak(ini, L"break1_interword", break1_interword, logger);
    break2_intersentence = ReadBreak(ini, L"break2_intersentence", break2_intersentence, logger);
    break3_endofsentence = ReadBreak(ini, L"break3_endofsentence", break3_endofsentence, logger);
    ReadPositive(ini, L"breakrate", kRatioMax, kRatioRange, breakrate, logger);
    ReadPositive(ini, L"speechrate", kRatioMax, kRatioRange, speechrate, logger);
    ReadPositive(ini, L"duration_std_compression_ratio", kRatioMax, kRatioRange, duration_std_compression_ratio,
                 logger);
    ReadPositive(ini, L"f0mean", kPitchMax, kPitchRange, f0mean, logger);
    ReadPositive(ini, L"f0std", kPitchMax, kPitchRange, f0std, logger);
    ReadFinite(ini, L"intensitymean", intensitymean, logger);
    ReadFinite(ini, L"intensitystd", intensitystd, logger);
    ReadPositive(ini, L"f0std_compression_ratio", kRatioMax, kRatioRange, f0std_compression_ratio, logger);
    ReadPositive(ini, L"intensity_mean_compression_ratio", kRatioMax, kRatioRange, intensity_mean_compression_ratio,
                 logger);
    ReadPositive(ini, L"intensity_std_compression_ratio", kRatioMax, kRatioRange, intensity_std_compression_ratio,
                 logger);
    ApplyRatios(statistics);
}

void CProsodySettings::ApplyRatios(PhoneStatisticsTable& statistics) {
    // breakrate scales the break model's tables, which the break model applies.
    if (speechrate != 1.0)
        for (auto& row : statistics) row.durationMean = static_cast<float>(row.durationMean * speechrate);
    if (duration_std_compression_ratio != 1.0)
        for (auto& row : statistics)
            row.durationStd = static_cast<float>(row.durationStd * duration_std_compression_ratio);
    if (f0std_compression_ratio != 1.0) f0std *= f0std_compression_ratio;
    if (intensity_mean_compression_ratio != 1.0)
        for (auto& row : statistics)
            row.intensityMean = static_cast<float>(row.intensityMean * intensity_mean_compression_ratio);
    if (intensity_std_compression_ratio != 1.0)
        for (auto& row : statistics)
            row.intensityStd = static_cast<float>(row.intensityStd * intensity_std_compression_ratio);
}

} // namespace nsDSP
