#pragma once
// The prediction steps as the voice's models make them: the break rules, the
// duration trees and, for the MBROLA voices, the pitch trees. A failure of
// the break step is logged and the run goes on with the levels set so far;
// the trees' failures leave Predict.
#include <array>
#include <string>

#include "dravik/stages/prosody/breaks/break_prediction.h"
#include "dravik/stages/prosody/driver/prosody_prediction.h"
#include "dravik/stages/prosody/duration/duration_prediction.h"
#include "dravik/stages/prosody/pitch/f0_prediction.h"

class CLogger;

namespace nsDSP {

class CPredictionSteps : public IProsodyPrediction {
public:
    // settings: the voice's, read by the pitch step at every prediction.
    CPredictionSteps(CLogger* logger, const CProsodySettings* settings) : pitch(logger, settings), logger_(logger) {}

    // Loads the duration and the pitch trees; their texts leave it, the file
    // named in the log.
    void LoadModel(const std::wstring& consonantTree, const std::wstring& vowelTree,
                   const std::array<std::wstring, CF0Prediction::kTreeCount>& pitchTrees, CLogger* log = nullptr) {
        duration.LoadModel(consonantTree, vowelTree, log);
        pitch.LoadModel(pitchTrees);
    }
    void Predict(CDataTree& tree, bool pitch) override;

    CBreakPrediction breaks;
    CDurationPrediction duration;
    CF0Prediction pitch;

private:
    CLogger* logger_;
};

} // namespace nsDSP
