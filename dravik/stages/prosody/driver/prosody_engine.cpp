#include "dravik/stages/prosody/driver/prosody_engine.h"

#include "dravik/shared/logger/log_failure.h"
#include "dravik/shared/logger/logger.h"
#include "dravik/stages/prosody/driver/prediction_steps.h"
#include "dravik/stages/prosody/duration/duration_statistics.h"
#include "platform/text/format.h"

namespace nsDSP {

CProsodyEngine::CProsodyEngine(CLogger* logger, bool predicted)
    : logger(logger), predicted(predicted), output(logger, &settings) {}

void CProsodyEngine::Log(const std::wstring& line) const {
    if (logger) logger->Log(line);
}

void CProsodyEngine::LoadVoice(int32_t slot) {
    if (!CModelFiles::IsValidSlot(slot)) {
        Log(kel::text::Format(L"CProcessDSP: voice slot {} is out of range; slot 0 is used.", slot));
        slot = 0;
    }

    PhoneStatisticsTable statistics = DefaultDurationStatistics();
    const std::wstring durationPath = files.PathOf(slot, CModelFiles::kDurationData);
    if (durationPath.empty())
        Log(L"CProcessDSP: Duration.dat was not found; the built-in phone durations are used.");
    else
        Dravik::ReadingFile(logger, durationPath, [&] { ReadDurationStatistics(durationPath, statistics); });

    CProsodySettings loaded;
    const std::wstring globalPath = files.PathOf(slot, CModelFiles::kGlobal);
    if (globalPath.empty()) {
        Log(L"CProcessDSP: Global.dat was not found; the default prosody settings are used.");
        loaded.ApplyRatios(statistics);
    } else {
        loaded.Load(globalPath, statistics, logger);
    }

    std::unique_ptr<CPredictionSteps> steps;
    if (predicted) {
        std::wstring missing;
        for (size_t k : {size_t(CModelFiles::kDuration1), size_t(CModelFiles::kDuration2)})
            if (files.PathOf(slot, k).empty()) missing += L" " + kel::text::Utf8ToWide(CModelFiles::kNames[k]);
        const bool durationTrees = missing.empty();
        for (size_t k = CModelFiles::kPitchFirst; k <= CModelFiles::kPitchLast; ++k)
            if (files.PathOf(slot, k).empty()) missing += L" " + kel::text::Utf8ToWide(CModelFiles::kNames[k]);
        if (!missing.empty())
            Log(L"CProcessDSP: model files not found:" + missing +
                (durationTrees ? L"; the voice runs with a flat pitch."
                               : L"; the voice runs without predicted prosody."));
        if (durationTrees) {
            steps = std::make_unique<CPredictionSteps>(logger);
            steps->LoadModel(files.PathOf(slot, CModelFiles::kDuration1), files.PathOf(slot, CModelFiles::kDuration2),
                             logger);
        }
    }

    SetPhoneStatistics(statistics);
    settings = loaded;
    files.voiceSlot = slot;
    if (predicted) prediction = std::move(steps);
}

} // namespace nsDSP
