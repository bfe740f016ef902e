#pragma once
// Copies a sentence's word results into the prosody's own words.
#include "dravik/shared/pipeline/process_text.h"
#include "dravik/stages/prosody/structures/word.h"

namespace nsDSP {

// Appends one word per word result, in order, from its first reading. A word
// result without any reading gives a word with no tag, phones or second text.
bool CopyWordResults(const CProcessText::WordList& results, CWordList& words);

} // namespace nsDSP
