#pragma once
// The prediction steps as the voice's models make them: the break rules, then
// the duration trees. A failure of the break step is logged and the run goes
// on with the levels set so far; the duration trees' failures leave Predict.
#include <string>

#include "dravik/stages/prosody/breaks/break_prediction.h"
#include "dravik/stages/prosody/driver/prosody_prediction.h"
#include "dravik/stages/prosody/duration/duration_prediction.h"

class CLogger;

namespace nsDSP {

class CPredictionSteps : public IProsodyPrediction {
public:
    explicit CPredictionSteps(CLogger* logger) : logger_(logger) {}

    // Loads the duration trees; their texts leave it, the file named in the log.
    void LoadModel(const std::wstring& consonantTree, const std::wstring& vowelTree, CLogger* log = nullptr) {
        duration.LoadModel(consonantTree, vowelTree, log);
    }
    void Predict(CDataTree& tree, bool pitch) override;

    CBreakPrediction breaks;
    CDurationPrediction duration;

private:
    CLogger* logger_;
};

} // namespace nsDSP
