#include "dravik/shared/trees/feature.h"

#include <string>

#include "dravik/shared/error/error.h"

namespace CtxCommon {

void CFeature::SetValue(const CFeatureValue* value) {
    if (!value) throw Dravik::CError("Error(CFeature::SetValue):Value is null.");
    if (value->type != value_.type) throw Dravik::CError("Error(CFeature::SetValue):Type mis match.");
    value_ = *value;
}

} // namespace CtxCommon
