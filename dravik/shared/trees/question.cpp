#include "dravik/shared/trees/question.h"

#include <string>

#include "dravik/shared/error/error.h"
#include "dravik/shared/trees/feature_collection.h"

using CtxCommon::kIntegerFeature;
using CtxCommon::kRealFeature;

namespace {

const char kIncorrectOperatorReal[] = "Error(CQuestion::GetAnswer):An incorrect operator.";
const char kIncorrectOperatorInteger[] = "Error(CQuestion::GetAnswer):Incorrect operator.";
const char kIncorrectType[] = "Error(CQuestion::GetAnswer):An incorrect type.";

} // namespace

const CtxCommon::CFeature& CQuestion::Required(const CtxCommon::CFeature* feature) {
    if (!feature) throw Dravik::CError("Error(CQuestion::CQuestion):The question should have a featue.");
    return *feature;
}

CQuestion::CQuestion(int32_t op, const CtxCommon::CFeature* feature) : op_(op), feature_(Required(feature)) {}

bool CQuestion::GetAnswer(const CFeatureCollection& collection) const {
    const CtxCommon::CFeature* asked = collection[feature_.Index()];
    if (!asked || asked->Index() != feature_.Index())
        throw Dravik::CError(
            "Error(CQuestion::GetAnswer):The indexes of the two features should be equla with each other.");

    const CtxCommon::CFeatureValue& x = asked->Value();
    const CtxCommon::CFeatureValue& y = feature_.Value();
    if (y.type != kRealFeature && y.type != kIntegerFeature) throw Dravik::CError(kIncorrectType);

    if (x.type == kRealFeature) {
        // An integer threshold is compared as a real.
        const double t = y.type == kRealFeature ? y.real : double(y.integer);
        switch (op_) {
        case kOpEqualReal:
            if (y.type == kRealFeature) return x.real == t;
            break;
        case kOpGreater: return x.real > t;
        case kOpLess: return x.real < t;
        }
        throw Dravik::CError(kIncorrectOperatorReal);
    }
    if (x.type == kIntegerFeature) {
        if (y.type == kRealFeature) {
            switch (op_) {
            case kOpGreater: return double(x.integer) > y.real;
            case kOpLess: return double(x.integer) < y.real;
            }
        } else {
            switch (op_) {
            case kOpGreater: return x.integer > y.integer;
            case kOpLess: return x.integer < y.integer;
            case kOpEqualInteger: return x.integer == y.integer;
            }
        }
        throw Dravik::CError(kIncorrectOperatorInteger);
    }
    throw Dravik::CError(kIncorrectType);
}

bool CQuestion::CanAnswer(int32_t valueType) const {
    const int32_t thresholdType = feature_.Value().type;
    if (thresholdType != kRealFeature && thresholdType != kIntegerFeature) return false;
    if (valueType != kRealFeature && valueType != kIntegerFeature) return false;
    if (op_ == kOpGreater || op_ == kOpLess) return true;
    if (op_ == kOpEqualReal) return valueType == kRealFeature && thresholdType == kRealFeature;
    if (op_ == kOpEqualInteger) return valueType == kIntegerFeature && thresholdType == kIntegerFeature;
    return false;
}
