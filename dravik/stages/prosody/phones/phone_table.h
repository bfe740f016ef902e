#pragma once
// The 33 phones the prosody knows, in their fixed order: the row number is the
// phone index used everywhere in the prosody, and Duration.dat lists its
// records in the same order. The articulatory columns are fixed; the four
// statistics columns come from the voice's Duration.dat and Global.dat.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dravik/stages/prosody/structures/phoneme.h"

namespace nsDSP {

constexpr size_t kPhoneCount = 33;

struct PhoneRow {
    char code;      // one-character code used inside the prosody
    char symbol[3]; // MBROLA phone name
    int32_t manner; // 0 pause, 1 short vowel, 2 long vowel, 3 plosive, 4 fricative, 5 affricate, 6 trill,
                    // 7 nasal, 8 approximant
    int32_t place;  // 0 pause ... 9 vowel
    int32_t voiced;
    int32_t height;
    int32_t backness;
    int32_t rounding;
    float durationMean;
    float durationStd;
    float intensityMean;
    float intensityStd;
};

// The statistics columns of one row.
struct PhoneStatistics {
    float durationMean = 0.0f;
    float durationStd = 0.0f;
    float intensityMean = 0.0f;
    float intensityStd = 0.0f;
};
using PhoneStatisticsTable = std::array<PhoneStatistics, kPhoneCount>;

// The process-wide table (one analysis handle per process).
std::array<PhoneRow, kPhoneCount>& PhoneTable();
PhoneStatisticsTable GetPhoneStatistics();
void SetPhoneStatistics(const PhoneStatisticsTable& statistics);

// The row of code, 0 (the pause) when it is no phone code.
int16_t PhoneIndexOf(char code);
// The phoneme of code's row: duration 0, no pitch, no syllable.
CPhoneme LookupPhone(char code);

bool IsVowel(const CPhoneme& phoneme);
// "a:" 2, "a" 1, "ow" 3, "o" 4, "u" 5, "i" 6, "e" 7, anything else -1.
int32_t VowelIdentity(std::string_view symbol);

} // namespace nsDSP
