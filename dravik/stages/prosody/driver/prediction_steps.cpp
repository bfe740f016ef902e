#include "dravik/stages/prosody/driver/prediction_steps.h"

#include <exception>

#include "dravik/shared/logger/log_failure.h"

namespace nsDSP {

void CPredictionSteps::Predict(CDataTree& tree, bool pitch) {
    breaks.Reset();
    try {
        breaks.SetBreakLevels(tree.words);
        tree.BuildPhrases();
    } catch (...) {
        Dravik::LogFailure(logger_, std::current_exception(), L"CProcessDSP::BreakPrediction: unhandled exception.",
                           Dravik::FailureLine::kAfterText);
    }
    duration.Predict(tree);
    // No pitch model runs yet: the phonemes keep no pitch, and the MBROLA
    // lines carry the voice's mean pitch.
    static_cast<void>(pitch);
}

} // namespace nsDSP
