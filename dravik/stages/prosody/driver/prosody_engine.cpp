#include "dravik/stages/prosody/driver/prosody_engine.h"

#include <cstdio>

#include "dravik/shared/logger/log_failure.h"
#include "dravik/shared/logger/logger.h"
#include "dravik/stages/prosody/driver/prediction_steps.h"
#include "dravik/stages/prosody/duration/duration_statistics.h"
#include "platform/files/input_file.h"
#include "platform/text/format.h"
#include "platform/text/utf.h"

namespace nsDSP {

CProsodyEngine::CProsodyEngine(CLogger* logger, bool predicted)
    : logger(logger), predicted(predicted), output(logger, &settings) {}

void CProsodyEngine::Log(const std::wstring& line) const {
    if (logger) logger->Log(line);
}

void CProsodyEngine::Say(const std::wstring& line) const {
    Log(line);
    std::fprintf(stderr, "dravik: %s\n", kel::text::WideToUtf8(line).c_str());
}

std::wstring CProsodyEngine::FileFor(int32_t slot, size_t entry, const wchar_t* otherwise) const {
    const std::wstring path = files.PathOf(slot, entry);
    const CModelFiles::Unread unread = files.UnreadOf(slot, entry);
    if (unread.problem.empty()) return path;
    // With nothing in its place, the reader given the voice's own file names it.
    if (path.empty() && !otherwise) return unread.path;
    const std::wstring instead = path.empty() ? std::wstring(otherwise) : path + L" is used instead";
    Say(kel::text::Utf8ToWide(kel::files::UnreadFileMessage(kel::text::WideToUtf8(unread.path), unread.problem)) +
        L"; " + instead + L".");
    return path;
}

void CProsodyEngine::LoadVoice(int32_t slot) {
    if (!CModelFiles::IsValidSlot(slot)) {
        Log(kel::text::Format(L"CProcessDSP: voice slot {} is out of range; slot 0 is used.", slot));
        slot = 0;
    }

    PhoneStatisticsTable statistics = DefaultDurationStatistics();
    const std::wstring durationPath = FileFor(slot, CModelFiles::kDurationData,
                                              L"the built-in phone durations are used");
    if (durationPath.empty()) {
        if (files.UnreadOf(slot, CModelFiles::kDurationData).problem.empty())
            Log(L"CProcessDSP: Duration.dat was not found; the built-in phone durations are used.");
    } else {
        Dravik::ReadingFile(logger, durationPath, [&] { ReadDurationStatistics(durationPath, statistics); });
    }

    CProsodySettings loaded;
    const std::wstring globalPath = FileFor(slot, CModelFiles::kGlobal, L"the default prosody settings are used");
    if (globalPath.empty()) {
        if (files.UnreadOf(slot, CModelFiles::kGlobal).problem.empty())
            Log(L"CProcessDSP: Global.dat was not found; the default prosody settings are used.");
        loaded.ApplyRatios(statistics);
    } else {
        loaded.Load(globalPath, statistics, logger);
    }

    std::unique_ptr<CPredictionSteps> steps;
    if (predicted) {
        // Every tree must be there: a missing one fails with the tree
        // reader's text, after the log has named it.
        std::wstring missing;
        for (size_t k = CModelFiles::kDuration1; k <= CModelFiles::kPitchLast; ++k)
            if ((k <= CModelFiles::kDuration2 || k >= CModelFiles::kPitchFirst) && files.PathOf(slot, k).empty())
                missing += L" " + kel::text::Utf8ToWide(CModelFiles::kNames[k]);
        if (!missing.empty()) Log(L"CProcessDSP: model files not found:" + missing);
        std::array<std::wstring, CF0Prediction::kTreeCount> pitchTrees;
        for (size_t k = 0; k < pitchTrees.size(); ++k)
            pitchTrees[k] = FileFor(slot, CModelFiles::kPitchFirst + k, nullptr);
        steps = std::make_unique<CPredictionSteps>(logger, &settings);
        steps->LoadModel(FileFor(slot, CModelFiles::kDuration1, nullptr),
                         FileFor(slot, CModelFiles::kDuration2, nullptr), pitchTrees, logger);
    }

    SetPhoneStatistics(statistics);
    settings = loaded;
    files.voiceSlot = slot;
    if (predicted) prediction = std::move(steps);
}

} // namespace nsDSP
