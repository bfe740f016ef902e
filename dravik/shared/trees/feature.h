#pragma once
// One typed feature value of a decision tree: the number of the feature and
// either an integer or a real value.
#include <cstdint>

namespace CtxCommon {

enum FeatureType : int32_t {
    kIntegerFeature = 0,
    kRealFeature = 1,
};

struct CFeatureValue {
    int32_t type = kIntegerFeature;
    int32_t integer = 0;
    double real = 0.0;

    static CFeatureValue Integer(int32_t v) { return {kIntegerFeature, v, 0.0}; }
    static CFeatureValue Real(double v) { return {kRealFeature, 0, v}; }
};

class CFeature {
public:
    CFeature(int32_t index, const CFeatureValue& value) : index_(index), value_(value) {}
    CFeature(const CFeature&) = default;
    CFeature& operator=(const CFeature&) = default;
    virtual ~CFeature() = default;

    // Copies the value; the record must be of the feature's own type.
    void SetValue(const CFeatureValue* value);

    int32_t Index() const { return index_; }
    const CFeatureValue& Value() const { return value_; }
    int32_t Type() const { return value_.type; }

private:
    int32_t index_;
    CFeatureValue value_;
};

} // namespace CtxCommon
