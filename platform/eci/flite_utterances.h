#pragma once
// flite speaks the text of one call as one utterance, and its time grows with
// the square of an utterance's length and of a token's length. Its tokeniser
// also writes past a buffer when a token ends in 306 or more punctuation marks
// (it grows its buffer for them once by a fifth, whatever the length needed).
// So a run of text reaches flite in utterances of at most
// kFliteMaxUtterance characters, cut at blanks (after a punctuation mark
// where one is near), and no token is longer than kFliteMaxToken: a longer
// one is cut by blanks. A run within both bounds goes over as it is.
#include <cstddef>
#include <string>
#include <vector>

namespace kel::eci {

constexpr size_t kFliteMaxToken = 64;
constexpr size_t kFliteMaxUtterance = 1000;

// Latin-1 text in, Latin-1 utterances out; blanks are control characters and
// the space, as flite sees them once control characters became spaces.
std::vector<std::string> FliteUtterances(const std::string& latin1);

} // namespace kel::eci
