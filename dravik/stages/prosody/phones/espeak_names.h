#pragma once
// The eSpeak phoneme name of each phone, the one table both eSpeak forms use.
// The affricates are written "tS" and "dZ": espeak-ng reads "St" and "Zd" as
// the clusters sh-t and zh-d.
#include <cstdint>
#include <string_view>

namespace nsDSP {

// The name of phone-table row index; the pause for a row outside the table.
std::string_view EspeakName(int16_t phoneIndex);

// The stress mark, written before the stressed syllable's vowel.
constexpr char kEspeakStress = '\'';

} // namespace nsDSP
