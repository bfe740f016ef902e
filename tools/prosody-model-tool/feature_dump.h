#pragma once
// The duration features of every phoneme, as the library's own duration step
// computes them (it hands each vector to the dump through its observer), one
// tab-separated line per phoneme:
//   sentence word text phoneme symbol tree duration D0 ... D45
// sentence and word count from 0; tree is 1 for the consonant tree, 2 for the
// vowel tree, 0 for a phoneme no tree is asked about (a pause, a word of
// another language); duration is the predicted ms.
#include <iosfwd>
#include <string>

namespace prosody_models {

// Analyses text through the library (settings document, voice index) with
// predicted prosody on.
int DumpText(const std::string& settings, int voice, const std::string& text, std::ostream& out, std::ostream& err);

// Runs the prosody alone on words given as lines of
// "text<TAB>marked tag<TAB>phones[<TAB>second text[<TAB>language]]", a blank
// line between sentences, with the models of voiceFolder.
int DumpWords(const std::string& voiceFolder, const std::string& wordsText, std::ostream& out, std::ostream& err);

} // namespace prosody_models
