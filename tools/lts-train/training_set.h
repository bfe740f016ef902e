#pragma once
// What the model learns from: the unit sequence of every aligned training
// word, and per letter group the units its letters were spoken as, with
// their counts.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "tools/lts-train/unit_inventory.h"
#include "tools/lts-write/lts_model_writer.h"

namespace LtsTraining {

// The units of an aligned word, one per letter except the hamza forms, whose
// phones belong to no unit. At the start of a word an alef or ain read as a
// bare vowel takes the glottal stop espeak-ng leaves implicit, and one read
// as nothing is the glottal stop alone.
std::vector<std::string> UnitsOfWord(const std::wstring& word, const std::vector<std::string>& pieces);

class CTrainingSet {
public:
    // Count a required unit gets when no training word used it.
    static constexpr size_t kFloorCount = 1;

    void AddWord(const std::wstring& word, const std::vector<std::string>& pieces);
    // Adds every required unit no word used, with the floor count, to its
    // group and, as a word of its own, to the sequences.
    void AddRequiredUnits();

    const std::vector<std::vector<std::string>>& Sequences() const { return sequences_; }
    // Each group's units, the most frequent first (ties by name).
    std::vector<std::vector<LtsGroupUnit>> Groups() const;
    size_t FloorUnits() const { return floorUnits_; }

private:
    std::vector<std::vector<std::string>> sequences_;
    std::array<std::map<std::string, size_t>, kGroupCount> groupUnits_;
    size_t floorUnits_ = 0;
};

// Positions of the held-out words among n: count positions spread evenly
// over the list, the middle of each of count equal slices; every position
// when count is n or more.
std::vector<size_t> HeldOutPositions(size_t n, size_t count);

} // namespace LtsTraining
