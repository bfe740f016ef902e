#pragma once
// The feature layouts of the prosody's decision trees: how many slots a tree
// file declares, which are integer and which real, and the name of each.
//   duration  Duration1.mdl, Duration2.mdl: 46 integer features, slot k + 1
//             holds Dk (its names are the library's own).
//   pitch     F01.mdl to F10.mdl: 73 integer features I0 to I72 in slots 1 to
//             73, then 12 real features R0 to R11 in slots 74 to 85.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace prosody_models {

struct FeatureSlot {
    int32_t slot;
    bool real;
};

class ModelLayout {
public:
    static const ModelLayout& Duration();
    static const ModelLayout& Pitch();
    // "duration" or "pitch"; null for another name.
    static const ModelLayout* Named(std::string_view name);

    std::string_view Name() const { return name_; }
    int32_t SlotCount() const { return slotCount_; }
    int32_t IntegerCount() const { return integerCount_; }
    int32_t RealCount() const { return slotCount_ - 1 - integerCount_; }
    bool IsReal(int32_t slot) const { return slot > integerCount_; }
    // The slot of a feature named by its letter and number ("D33", "I5",
    // "R2") or by its name ("syl_place_in_phrase", "sentence_type").
    std::optional<FeatureSlot> Find(std::string_view name) const;
    // The name a dump or a message uses for a slot.
    std::string NameOf(int32_t slot) const;

private:
    ModelLayout(std::string_view name, int32_t slotCount, int32_t integerCount, char integerLetter)
        : name_(name), slotCount_(slotCount), integerCount_(integerCount), integerLetter_(integerLetter) {}
    std::string_view name_;
    int32_t slotCount_;
    int32_t integerCount_;
    char integerLetter_;
};

} // namespace prosody_models
