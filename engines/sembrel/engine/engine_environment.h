#pragma once
// Where a voice's engine finds its files and how it makes a sample-rate
// converter. A real voice uses the folder of the engine's own module;
// tests give a folder of their own and may make the converter fail.
#include <functional>
#include <memory>
#include <string>

#include "platform/audio/resampler.h"

namespace sembrel {

struct EngineEnvironment {
    std::wstring moduleFolder; // ends in '/'
    // A one-channel converter between the two rates; null when it cannot be made.
    std::function<std::unique_ptr<kel::audio::Resampler>(double inputRate, double outputRate)> newConverter;

    static EngineEnvironment Default();
};

} // namespace sembrel
