#pragma once
// The model from the training set: its letter groups as they are, and a
// back-off trigram model of unit sequences estimated by tools/ngram.
#include "tools/lts-train/training_set.h"
#include "tools/lts-write/lts_model_writer.h"

namespace LtsTraining {

// Each training word is counted as the search reads it: "EW SW", its units,
// "EW EW"; the opening pair is only history.
LtsModelSource EstimateModel(const CTrainingSet& set);

} // namespace LtsTraining
