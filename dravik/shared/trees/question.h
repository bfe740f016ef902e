#pragma once
// A question of a decision tree: compares one feature of a collection with
// the question's threshold.
#include <cstdint>

#include "dravik/shared/trees/feature.h"

class CFeatureCollection;

enum QuestionOperator : int32_t {
    kOpEqualReal = 1,    // real feature, real threshold
    kOpGreater = 2,      // any types
    kOpLess = 3,         // any types
    kOpEqualInteger = 4, // integer feature, integer threshold
};

class CQuestion {
public:
    // Keeps a copy of the feature, which carries the feature's index and the threshold.
    CQuestion(int32_t op, const CtxCommon::CFeature* feature);

    bool GetAnswer(const CFeatureCollection& collection) const;
    // Whether GetAnswer can compare a value of this type with the threshold
    // (or throws its operator text for every value).
    bool CanAnswer(int32_t valueType) const;

    int32_t Operator() const { return op_; }
    const CtxCommon::CFeature& Feature() const { return feature_; }

private:
    static const CtxCommon::CFeature& Required(const CtxCommon::CFeature* feature);

    int32_t op_;
    CtxCommon::CFeature feature_;
};
