#include "dravik/stages/prosody/phones/phone_table.h"

#include <cstring>

namespace nsDSP {
namespace {

std::array<PhoneRow, kPhoneCount> g_table = {{
    {'_', "_", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  {'?', "?", 3, 8, 0, 0, 0, 0, 0, 0, 0, 0},
    {'a', "a", 1, 9, 1, 1, 2, 3, 0, 0, 0, 0},  {'A', "a:", 2, 9, 1, 1, 3, 3, 0, 0, 0, 0},
    {'b', "b", 3, 1, 1, 0, 0, 0, 0, 0, 0, 0},  {'c', "c:", 5, 5, 0, 0, 0, 0, 0, 0, 0, 0},
    {'d', "d", 3, 3, 1, 0, 0, 0, 0, 0, 0, 0},  {'e', "e", 1, 9, 1, 2, 1, 3, 0, 0, 0, 0},
    {'f', "f", 4, 2, 0, 0, 0, 0, 0, 0, 0, 0},  {'g', "g", 3, 6, 1, 0, 0, 0, 0, 0, 0, 0},
    {'G', "g:", 3, 6, 1, 0, 0, 0, 0, 0, 0, 0}, {'h', "h", 4, 8, 0, 0, 0, 0, 0, 0, 0, 0},
    {'i', "i", 2, 9, 1, 3, 1, 2, 0, 0, 0, 0},  {'j', "j:", 5, 5, 1, 0, 0, 0, 0, 0, 0, 0},
    {'k', "k", 3, 6, 0, 0, 0, 0, 0, 0, 0, 0},  {'K', "c", 3, 6, 0, 0, 0, 0, 0, 0, 0, 0},
    {'l', "l", 8, 4, 1, 0, 0, 0, 0, 0, 0, 0},  {'m', "m", 7, 1, 1, 0, 0, 0, 0, 0, 0, 0},
    {'n', "n", 7, 4, 1, 0, 0, 0, 0, 0, 0, 0},  {'o', "o", 1, 9, 1, 2, 3, 1, 0, 0, 0, 0},
    {'w', "ow", 1, 9, 1, 2, 3, 1, 0, 0, 0, 0}, {'p', "p", 3, 1, 0, 0, 0, 0, 0, 0, 0, 0},
    {'q', "q", 3, 7, 1, 0, 0, 0, 0, 0, 0, 0},  {'r', "r", 6, 4, 1, 0, 0, 0, 0, 0, 0, 0},
    {'s', "s", 4, 4, 0, 0, 0, 0, 0, 0, 0, 0},  {'S', "s:", 4, 5, 0, 0, 0, 0, 0, 0, 0, 0},
    {'t', "t", 3, 3, 0, 0, 0, 0, 0, 0, 0, 0},  {'u', "u", 2, 9, 1, 3, 3, 1, 0, 0, 0, 0},
    {'v', "v", 4, 2, 1, 0, 0, 0, 0, 0, 0, 0},  {'x', "x", 4, 7, 0, 0, 0, 0, 0, 0, 0, 0},
    {'y', "y", 8, 6, 1, 0, 0, 0, 0, 0, 0, 0},  {'z', "z", 4, 4, 1, 0, 0, 0, 0, 0, 0, 0},
    {'Z', "z:", 4, 5, 1, 0, 0, 0, 0, 0, 0, 0},
}};

// -1 for a byte that is no phone code.
using Index = std::array<int16_t, 256>;

Index MakeIndex() {
    Index index;
    index.fill(-1);
    for (size_t row = 0; row < kPhoneCount; ++row)
        index[static_cast<unsigned char>(g_table[row].code)] = static_cast<int16_t>(row);
    return index;
}

// Complete from the start and never written again (the codes are fixed), so a
// lookup never depends on who initialised first, and the dictionaries' check
// on the lexicon's loading thread may read it while the prosody loads.
const Index g_index = MakeIndex();

} // namespace

std::array<PhoneRow, kPhoneCount>& PhoneTable() { return g_table; }

PhoneStatisticsTable GetPhoneStatistics() {
    PhoneStatisticsTable out;
    for (size_t i = 0; i < kPhoneCount; ++i)
        out[i] = {g_table[i].durationMean, g_table[i].durationStd, g_table[i].intensityMean, g_table[i].intensityStd};
    return out;
}

void SetPhoneStatistics(const PhoneStatisticsTable& statistics) {
    for (size_t i = 0; i < kPhoneCount; ++i) {
        g_table[i].durationMean = statistics[i].durationMean;
        g_table[i].durationStd = statistics[i].durationStd;
        g_table[i].intensityMean = statistics[i].intensityMean;
        g_table[i].intensityStd = statistics[i].intensityStd;
    }
}

int16_t PhoneIndexOf(char code) {
    const int16_t row = g_index[static_cast<unsigned char>(code)];
    return row < 0 ? 0 : row;
}

CPhoneme LookupPhone(char code) {
    const int16_t row = PhoneIndexOf(code);
    const PhoneRow& r = g_table[static_cast<size_t>(row)];
    CPhoneme p;
    std::memcpy(p.symbol, r.symbol, sizeof p.symbol);
    p.voiced = static_cast<uint8_t>(r.voiced);
    p.manner = r.manner;
    p.place = r.place;
    p.phoneIndex = row;
    return p;
}

bool IsVowel(const CPhoneme& phoneme) { return phoneme.manner == 1 || phoneme.manner == 2; }

int32_t VowelIdentity(std::string_view symbol) {
    if (symbol == "a:") return 2;
    if (symbol == "a") return 1;
    if (symbol == "ow") return 3;
    if (symbol == "o") return 4;
    if (symbol == "u") return 5;
    if (symbol == "i") return 6;
    if (symbol == "e") return 7;
    return -1;
}

} // namespace nsDSP
