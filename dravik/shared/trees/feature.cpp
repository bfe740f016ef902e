#include "dravik/shared/trees/feature.h"

#include <string>

namespace CtxCommon {

void CFeature::SetValue(const CFeatureValue* value) {
    if (!value) throw std::string("Error(CFeature::SetValue):Value is null.");
    if (value->type != value_.type) throw std::string("Error(CFeature::SetValue):Type mis match.");
    value_ = *value;
}

} // namespace CtxCommon
