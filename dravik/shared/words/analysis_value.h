#pragma once
#include <cstdint>
#include <string>

namespace Dravik {

// The values one new reading is built from.
struct CAnalysisValue {
    std::wstring text;
    std::wstring tag;
    int16_t code = -1;
    std::string phones;
    std::string markedTag;
    std::wstring secondText;
    float probability = 0.0f;
};

} // namespace Dravik
