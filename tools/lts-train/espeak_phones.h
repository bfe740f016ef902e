#pragma once
// espeak-ng's Persian phoneme names to the one-character phones of the model's
// units: A a e i o u (long and short vowels), "ow" for the diphthong, c and j
// for the affricates, S and Z for the postalveolar fricatives, q, y for the
// glide and ? for the glottal stop.
#include <optional>
#include <string>
#include <string_view>

namespace LtsTraining {

// espeak-ng's names with "_" between phonemes (its separator mode), stress
// marks and short pauses included. Nothing when a name is not understood (a
// clause pause among them) or the answer holds more than one clause.
std::optional<std::string> EspeakToUnitPhones(std::string_view names);

} // namespace LtsTraining
