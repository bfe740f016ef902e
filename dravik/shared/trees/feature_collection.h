#pragma once
// The numbered features a decision tree asks about. Slot i holds feature i
// (1 <= i < Count()); slot 0 is never used. A caller copies a tree's
// collection once and rewrites the copy's values before each prediction.
#include <cstdint>
#include <memory>
#include <vector>

#include "dravik/shared/trees/feature.h"

class CFeatureCollection {
public:
    explicit CFeatureCollection(int32_t count);
    // Copies every feature from slot 1 to Count() - 1; an empty slot throws.
    CFeatureCollection(const CFeatureCollection& other);
    CFeatureCollection& operator=(const CFeatureCollection& other);
    CFeatureCollection(CFeatureCollection&&) noexcept = default;
    CFeatureCollection& operator=(CFeatureCollection&&) noexcept = default;
    ~CFeatureCollection() = default;

    // Stores a copy in the slot of the feature's index, replacing what is there.
    int32_t AddFeature(const CtxCommon::CFeature* feature);

    // The feature in slot i (null for a slot no feature was added to).
    CtxCommon::CFeature* operator[](int32_t i);
    const CtxCommon::CFeature* operator[](int32_t i) const;

    // Writes the values in slot order: each real slot takes the next real
    // value, each integer slot the next integer value. Nothing is changed
    // when the values do not fit the slots.
    void LoadValuesFromArraies(const double* reals, int32_t realCount, const int32_t* integers, int32_t integerCount);

    int32_t Count() const { return count_; }

private:
    std::vector<std::unique_ptr<CtxCommon::CFeature>> slots_;
    int32_t count_;
};
