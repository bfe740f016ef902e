#include "dravik/stages/prosody/phones/syllabifier.h"

#include "dravik/stages/prosody/phones/phone_table.h"

namespace nsDSP {

void Syllabify(CSyllableList& syllables, CPhonemeList& phonemes, int32_t stressNumber) {
    syllables.clear();
    for (CPhoneme& p : phonemes) p.syllable = -1;
    const int32_t n = static_cast<int32_t>(phonemes.size());
    if (n == 0) return;

    auto vowel = [&](int32_t k) { return IsVowel(phonemes[static_cast<size_t>(k)]); };
    int32_t first = 0;
    int32_t position = 0;
    bool skip = false;
    int32_t nucleus = 0;
    int32_t j = 1;
    for (int32_t k = 0; k < 3 && k < n; ++k) {
        if (vowel(k)) {
            nucleus = j = k;
            break;
        }
    }

    auto make = [&](int32_t start, int32_t count) {
        CSyllable s;
        s.firstPhoneme = start;
        s.phonemeCount = count;
        s.stressed = static_cast<int32_t>(syllables.size()) + 1 == stressNumber ? 1 : 0;
        s.position = position;
        s.nucleus = nucleus;
        s.target = -1;
        syllables.push_back(s);
        const auto index = static_cast<int16_t>(syllables.size() - 1);
        for (int32_t k = start; k < start + count && k < n; ++k) phonemes[static_cast<size_t>(k)].syllable = index;
    };

    while (j < n) {
        ++j;
        if (j == n) {
            position = syllables.empty() ? 3 : 2;
            if (skip)
                skip = false;
            else
                make(first, n - first);
        } else if (vowel(j)) {
            const int32_t end = vowel(j - 1) ? j : j - 1;
            if (skip)
                skip = false;
            else
                make(first, end - first);
            first = end;
            nucleus = j;
            position = 1;
        } else if (phonemes[static_cast<size_t>(j)].phoneIndex == 0) {
            make(first, j - first);
            first = j;
            nucleus = j;
            position = 1;
            skip = true;
        }
    }
}

} // namespace nsDSP
