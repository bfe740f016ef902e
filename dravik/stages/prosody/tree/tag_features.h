#pragma once
// What a word's positional part-of-speech tag says: its category code, its
// group and seven attributes read at fixed positions of the tag.
#include <cstdint>

#include "dravik/stages/prosody/structures/word.h"

namespace nsDSP {

// Marker words: the tags "[C]", "[S]" and "[P]".
namespace PosCode {
constexpr int16_t kFirstMarker = 20; // codes from here on are markers
constexpr int16_t kComma = 21;       // "[C]"
constexpr int16_t kSentenceEnd = 22; // "[S]"
constexpr int16_t kOtherMark = 23;   // "[P]"
} // namespace PosCode
constexpr int16_t kMarkerGroup = 6;

// True for a word whose code names a part of speech (0 to 19).
inline bool IsRealWord(const CWord& word) { return word.posCode >= 0 && word.posCode < PosCode::kFirstMarker; }

// Sets posCode, posGroup and tagAttributes from word.tag.
void ApplyTagFeatures(CWord& word);

} // namespace nsDSP
