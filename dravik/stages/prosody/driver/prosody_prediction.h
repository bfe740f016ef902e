#pragma once
// The prediction steps of the predicted output modes: break levels and
// phrases, durations and, for the MBROLA voices, pitch, written into the
// utterance's words. The engine has them when predicted prosody was asked
// for at start; without them it writes the plain forms.
#include "dravik/stages/prosody/tree/data_tree.h"

namespace nsDSP {

class IProsodyPrediction {
public:
    virtual ~IProsodyPrediction() = default;
    // tree: built from the sentence's words (CDataTree::Build). Sets break
    // levels and phrases, every Persian phoneme's duration and, with pitch,
    // its pitch values. Throws a text when a model fails.
    virtual void Predict(CDataTree& tree, bool pitch) = 0;
};

} // namespace nsDSP
