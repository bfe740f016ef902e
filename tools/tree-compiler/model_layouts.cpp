#include "tools/tree-compiler/model_layouts.h"

#include <charconv>

#include "dravik/stages/prosody/duration/duration_features.h"

namespace prosody_models {
namespace {

std::optional<int32_t> Number(std::string_view text) {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

} // namespace

const ModelLayout& ModelLayout::Duration() {
    static const ModelLayout layout("duration", static_cast<int32_t>(nsDSP::kDurationFeatureCount) + 1,
                                    static_cast<int32_t>(nsDSP::kDurationFeatureCount), 'D');
    return layout;
}

const ModelLayout& ModelLayout::Pitch() {
    static const ModelLayout layout("pitch", 86, 73, 'I');
    return layout;
}

const ModelLayout* ModelLayout::Named(std::string_view name) {
    if (name == Duration().Name()) return &Duration();
    if (name == Pitch().Name()) return &Pitch();
    return nullptr;
}

std::optional<FeatureSlot> ModelLayout::Find(std::string_view name) const {
    if (this == &Duration()) {
        for (size_t k = 0; k < nsDSP::kDurationFeatureNames.size(); ++k)
            if (nsDSP::kDurationFeatureNames[k] == name) return FeatureSlot {static_cast<int32_t>(k) + 1, false};
    }
    if (name.size() < 2) return std::nullopt;
    const std::optional<int32_t> k = Number(name.substr(1));
    if (!k) return std::nullopt;
    if (name[0] == integerLetter_ && *k < integerCount_) return FeatureSlot {*k + 1, false};
    if (name[0] == 'R' && *k < RealCount()) return FeatureSlot {integerCount_ + 1 + *k, true};
    return std::nullopt;
}

std::string ModelLayout::NameOf(int32_t slot) const {
    if (slot < 1 || slot >= slotCount_) return "slot " + std::to_string(slot);
    if (IsReal(slot)) return "R" + std::to_string(slot - integerCount_ - 1);
    std::string letter(1, integerLetter_);
    if (this == &Duration())
        return letter + std::to_string(slot - 1) + " " +
               std::string(nsDSP::kDurationFeatureNames[static_cast<size_t>(slot - 1)]);
    return letter + std::to_string(slot - 1);
}

} // namespace prosody_models
