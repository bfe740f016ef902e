#pragma once
// Which suffixes may follow which stem endings: many Persian suffixes have
// one written form after a vowel letter and another after a consonant (or
// after silent heh), and a segmentation that puts the wrong form after a stem
// cannot be right.
#include <cstdint>
#include <string>

namespace Dravik {

// True when a morpheme of this code cannot follow a morpheme whose text is
// previousText. An empty previous text has no final letter and never fails.
bool JunctionRuleRemoves(int16_t code, const std::wstring& previousText);

} // namespace Dravik
