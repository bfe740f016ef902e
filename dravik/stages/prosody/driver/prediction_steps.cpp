#include "dravik/stages/prosody/driver/prediction_steps.h"

#include <exception>

#include "dravik/shared/logger/log_failure.h"

namespace nsDSP {

void CPredictionSteps::Predict(CDataTree& tree, bool withPitch) {
    breaks.Reset();
    try {
        breaks.SetBreakLevels(tree.words);
        tree.BuildPhrases();
    } catch (...) {
        Dravik::LogFailure(logger_, std::current_exception(), L"CProcessDSP::BreakPrediction: unhandled exception.",
                           Dravik::FailureLine::kAfterText);
    }
    duration.Predict(tree);
    if (withPitch) pitch.Predict(tree);
}

} // namespace nsDSP
