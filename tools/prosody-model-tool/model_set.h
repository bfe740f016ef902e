#pragma once
// The model files of a voice folder that the prosody reads with predicted
// prosody on, each with its tree layout and the range its answers must lie
// in to make sense.
#include <array>
#include <string_view>

#include "tools/tree-compiler/model_layouts.h"

namespace prosody_models {

struct TreeFile {
    std::string_view name;
    const ModelLayout* layout;
    std::string_view answer; // what a leaf means
    double lowest;
    double highest;
    double neutral; // the leaf of the neutral tree
};

// Duration1.mdl, Duration2.mdl, then F01.mdl to F10.mdl.
const std::array<TreeFile, 12>& TreeFiles();

} // namespace prosody_models
