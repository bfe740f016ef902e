#pragma once
// The training side of the part-of-speech model: corpus tags become the
// tagger's tag numbers through the library's own folding and normalising,
// and the training sentences, padded with "." (tag 1) as the search pads
// them, become a Witten-Bell trigram model over all 35 tags.
#include <string>
#include <vector>

#include "tools/ngram/backoff_model.h"
#include "tools/pos-build/pos_model_writer.h"
#include "tools/ud-convert/tagged_corpus.h"

namespace PosBuild {

// The tag number of a corpus tag ("Nc-sg", "Nc-s+!Pp1-s---y", "[S]"). A word
// whose folded tag is none of the 35 (a reflexive pronoun with a possessive
// clitic, "P+!P") counts as its host's tag, the reading the lexicon gives
// such words whole. -1 when even the host has no tag number.
int TagNumberOf(const std::string& corpusTag);

// The sentence's tag numbers, or an empty list when a word has none.
std::vector<int> SentenceTags(const UdCorpus::TaggedSentence& sentence);

NGram::CBackoffModel EstimatePosModel(const std::vector<UdCorpus::TaggedSentence>& sentences);

// The tables the tagger loads. The search adds the lexicon's log probability
// of a reading given its word to the model's value of the tag in its context;
// for the sum to score a tag sequence as a hidden Markov model does, the
// context values are log P(tag | context) - log P(tag). So pair lines (all
// 35 x 35, so that the search never falls back on a bare single value inside
// a sentence) and triple lines carry that difference, with the back-off
// weights of the model; single-tag lines carry log P(tag), the weight an
// unanalysed word's guesses start from.
PosModelTables TablesOf(const NGram::CBackoffModel& model);

} // namespace PosBuild
