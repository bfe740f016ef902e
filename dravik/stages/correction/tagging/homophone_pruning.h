#pragma once
// Drops a word's single-morpheme readings that the lexicon rates impossible
// (below -97) and, of two that sound the same, the less probable one, unless
// the one to go is a pronoun or determiner reading. A word always keeps one
// reading: when all of them are rated impossible, the most probable stays.
namespace Dravik {

class CWordResult;

void PruneHomophones(CWordResult& word);

} // namespace Dravik
