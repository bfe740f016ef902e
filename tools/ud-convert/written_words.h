#pragma once
// A treebank sentence as written words with the project's tags: the parts of
// a word the treebank split (host and clitics) are joined back into the word
// as the text writes it, and punctuation split off with them stands on its
// own, as the tokeniser reads it.
#include <string_view>

#include "tools/ud-convert/conllu_reader.h"
#include "tools/ud-convert/tagged_corpus.h"

namespace UdCorpus {

TaggedSentence ToTaggedSentence(const UdSentence& sentence, std::string_view source);

} // namespace UdCorpus
