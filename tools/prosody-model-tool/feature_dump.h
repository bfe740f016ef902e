#pragma once
// The features the library's own prosody computes, as its steps hand them to
// the dump through their observers, as tab-separated lines.
//
// Duration features, one line per phoneme:
//   sentence word text phoneme symbol tree duration D0 ... D45
// sentence and word count from 0; tree is 1 for the consonant tree, 2 for the
// vowel tree, 0 for a phoneme no tree is asked about (a pause, a word of
// another language); duration is the predicted ms.
//
// Pitch features (pitch), one line per syllable target once its five trees
// have answered:
//   sentence target word text syllable type span time slope value shape
//   I0 ... I72 R0 ... R11
// target counts from 0 in the utterance's target list (pauses and boundaries
// included, though they get no line); span and time are in seconds, slope
// and value in Hz.
#include <iosfwd>
#include <string>

namespace prosody_models {

// Analyses text through the library (settings document, voice index) with
// predicted prosody on.
int DumpText(const std::string& settings, int voice, const std::string& text, bool pitch, std::ostream& out,
             std::ostream& err);

// Runs the prosody alone on words given as lines of
// "text<TAB>marked tag<TAB>phones[<TAB>second text[<TAB>language]]", a blank
// line between sentences, with the models of voiceFolder.
int DumpWords(const std::string& voiceFolder, const std::string& wordsText, bool pitch, std::ostream& out,
              std::ostream& err);

} // namespace prosody_models
