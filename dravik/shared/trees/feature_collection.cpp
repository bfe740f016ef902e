#include "dravik/shared/trees/feature_collection.h"

#include <string>
#include <utility>

#include "dravik/shared/error/error.h"

namespace {

const char kOutOfRange[] = "Error(CFeatureCollection::operator[]):The index is out of the range.";
const char kLoadValues[] = "Error(CFeatureCollection::LoadValuesFromArraies) : ";

} // namespace

CFeatureCollection::CFeatureCollection(int32_t count) : slots_(count > 0 ? count : 0), count_(count > 0 ? count : 0) {}

CFeatureCollection::CFeatureCollection(const CFeatureCollection& other) : slots_(other.count_), count_(other.count_) {
    for (int32_t i = 1; i < count_; ++i) AddFeature(other[i]);
}

CFeatureCollection& CFeatureCollection::operator=(const CFeatureCollection& other) {
    if (this != &other) {
        CFeatureCollection copy(other);
        *this = std::move(copy);
    }
    return *this;
}

int32_t CFeatureCollection::AddFeature(const CtxCommon::CFeature* feature) {
    if (!feature)
        throw Dravik::CError(
            "Error(CFeatureCollection::AddFeature):Null feature isn't allowed to be added to the collection.");
    const int32_t index = feature->Index();
    if (index < 1 || index >= count_) throw Dravik::CError(kOutOfRange);
    slots_[index] = std::make_unique<CtxCommon::CFeature>(*feature);
    return index;
}

CtxCommon::CFeature* CFeatureCollection::operator[](int32_t i) {
    if (i < 1 || i >= count_) throw Dravik::CError(kOutOfRange);
    return slots_[i].get();
}

const CtxCommon::CFeature* CFeatureCollection::operator[](int32_t i) const {
    if (i < 1 || i >= count_) throw Dravik::CError(kOutOfRange);
    return slots_[i].get();
}

void CFeatureCollection::LoadValuesFromArraies(const double* reals, int32_t realCount, const int32_t* integers,
                                               int32_t integerCount) {
    if (realCount < 0 || integerCount < 0 || (realCount > 0 && !reals) || (integerCount > 0 && !integers) ||
        int64_t(count_) != int64_t(realCount) + integerCount + 1)
        throw Dravik::CError(std::string(kLoadValues) + "The number of input features is incorrect. ");

    // Check the kinds first so that a mismatch leaves the values as they were.
    int32_t realSlots = 0;
    int32_t integerSlots = 0;
    for (int32_t i = 1; i < count_; ++i) {
        const CtxCommon::CFeature* f = slots_[i].get();
        if (!f) throw Dravik::CError(std::string(kLoadValues) + "Slot " + std::to_string(i) + " holds no feature.");
        if (f->Type() == CtxCommon::kRealFeature)
            ++realSlots;
        else if (f->Type() == CtxCommon::kIntegerFeature)
            ++integerSlots;
        else
            throw Dravik::CError(std::string(kLoadValues) + "Slot " + std::to_string(i) +
                                 " holds a feature of unknown type.");
    }
    if (realSlots > realCount)
        throw Dravik::CError(std::string(kLoadValues) + "There are not enough real values (" +
                             std::to_string(realCount) + " given for " + std::to_string(realSlots) +
                             " real features).");
    if (integerSlots > integerCount)
        throw Dravik::CError(std::string(kLoadValues) + "There are not enough integer values (" +
                             std::to_string(integerCount) + " given for " + std::to_string(integerSlots) +
                             " integer features).");
    // With the total checked above, a shortage of one kind is a surplus of the other.

    int32_t nextReal = 0;
    int32_t nextInteger = 0;
    for (int32_t i = 1; i < count_; ++i) {
        CtxCommon::CFeatureValue value = slots_[i]->Value();
        if (value.type == CtxCommon::kRealFeature)
            value.real = reals[nextReal++];
        else
            value.integer = integers[nextInteger++];
        slots_[i]->SetValue(&value);
    }
}
