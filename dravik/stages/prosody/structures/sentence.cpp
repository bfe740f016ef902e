#include "dravik/stages/prosody/structures/sentence.h"

namespace nsDSP {

const CSentence* SentenceOf(const CSentenceList& sentences, const CWord& word) {
    if (word.sentence < 0 || static_cast<size_t>(word.sentence) >= sentences.size()) return nullptr;
    return &sentences[static_cast<size_t>(word.sentence)];
}

} // namespace nsDSP
