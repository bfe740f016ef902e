#include "tools/tree-compiler/model_layouts.h"

#include <charconv>

#include "dravik/stages/prosody/duration/duration_features.h"
#include "dravik/stages/prosody/pitch/pitch_features.h"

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
    static const ModelLayout layout("pitch",
                                    static_cast<int32_t>(nsDSP::kPitchIntegerCount + nsDSP::kPitchRealCount) + 1,
                                    static_cast<int32_t>(nsDSP::kPitchIntegerCount), 'I');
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
    } else {
        for (size_t k = 0; k < nsDSP::kPitchIntegerNames.size(); ++k)
            if (nsDSP::kPitchIntegerNames[k] == name) return FeatureSlot {static_cast<int32_t>(k) + 1, false};
        for (size_t k = 0; k < nsDSP::kPitchRealNames.size(); ++k)
            if (nsDSP::kPitchRealNames[k] == name)
                return FeatureSlot {integerCount_ + 1 + static_cast<int32_t>(k), true};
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
    const auto k = static_cast<size_t>(slot - 1);
    if (IsReal(slot)) {
        const auto j = static_cast<size_t>(slot - integerCount_ - 1);
        return "R" + std::to_string(j) + " " + std::string(nsDSP::kPitchRealNames[j]);
    }
    const std::string_view name = this == &Duration() ? nsDSP::kDurationFeatureNames[k] : nsDSP::kPitchIntegerNames[k];
    return std::string(1, integerLetter_) + std::to_string(k) + " " + std::string(name);
}

} // namespace prosody_models
