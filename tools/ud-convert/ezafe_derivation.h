#pragma once
// Where the ezafe falls in a treebank sentence. Persian does not write it and
// the treebanks do not annotate it, so it is read off the dependency tree: a
// dependent that follows its head inside a noun or adjective phrase (amod,
// nmod, nmod:poss, flat, flat:name, flat:num, appos, nummod) links to what
// comes before it with an ezafe, carried by the word just before the first
// word of the dependent's own phrase. No ezafe when that phrase starts with a
// preposition, punctuation or a clitic, on a clitic split off a word, on the
// noun of a light verb, on a word ending in the indefinite ی, between the
// parts of a name, or before بعد, قبل and پیش after a counted noun. The
// quantifiers همه, تمام, کلیه and اکثر and the negative غیر take one before
// what they modify, and a word written with the ezafe (رشتهٔ) has it.
#include <vector>

#include "tools/ud-convert/conllu_reader.h"

namespace UdCorpus {

// One flag per syntactic word of the sentence: the word takes the ezafe.
std::vector<bool> DeriveEzafe(const UdSentence& sentence);

} // namespace UdCorpus
