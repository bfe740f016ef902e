#pragma once
// Cuts a request into sentences and runs the stages on each in a fixed order:
// tokens, templates, lexicon search, morphology, the correction pass, ezafe
// (when enabled) and prosody; then joins bound parts to the word before them,
// hangs the word nodes on the fragments and calls back once per sentence.
#include "dravik/dravik.h"

class CTextAnalyzer;

void RunVeskWords(CTextAnalyzer& analyzer, TextFragment* first);
// The same stages over a plain text, line by line, with no nodes and no callback.
void RunVeskWordsDebug(CTextAnalyzer& analyzer, const wchar_t* text);
// The prosody's output mode for the handle's voice and pipeline flags.
int32_t OutputMode(const CTextAnalyzer& analyzer);
