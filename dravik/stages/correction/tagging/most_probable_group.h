#pragma once
// Of a word's groups, the one whose first analysis is the most probable
// (the first of equal ones), and keeping it alone.
#include <cstddef>

class CWordResult;

namespace Dravik {

size_t MostProbableGroup(const CWordResult& word);
void KeepMostProbableGroupOf(CWordResult& word);

} // namespace Dravik
