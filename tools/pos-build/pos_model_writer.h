#pragma once
// Writes a back-off trigram model over part-of-speech tag numbers in the
// text form the tagger loads: "N1 N2 N3", then N1 single-tag lines (tag, log
// probability, back-off weight), N2 pair lines (earlier tag, later tag, log
// probability, back-off weight) and N3 triple lines (tag two back, previous
// tag, current tag, log probability), each section in ascending tag order.
#include <string>

#include "tools/ngram/backoff_model.h"

namespace PosBuild {

constexpr int kTagCount = 35;

// The model's tokens are tag numbers written in decimal ("0" to "34"). Every
// tag needs its single-tag line. Throws std::invalid_argument for a token
// that is no tag number or a tag without a unigram.
std::string FormatPosModel(const NGram::CBackoffModel& model);

} // namespace PosBuild
