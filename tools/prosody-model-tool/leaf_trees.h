#pragma once
// Neutral single-leaf trees: a duration tree that gives every phone its mean,
// the ten pitch trees of a small accent on every syllable. They let predicted
// prosody run until a voice has trees of its own.
#include <string>

#include "tools/tree-compiler/model_layouts.h"

namespace prosody_models {

// One tree of layout whose only node is a leaf of value.
void WriteLeafTree(const std::string& path, const ModelLayout& layout, double value);

// F01.mdl to F10.mdl of the neutral pitch model into folder.
void WriteNeutralPitchTrees(const std::string& folder);

} // namespace prosody_models
