#pragma once
// Where a voice's engine finds its files and how it makes a sample-rate
// converter. A real voice uses the folder of the engine's own module;
// tests give a folder of their own and may make the converter fail.
#include <functional>
#include <string>

#include <samplerate.h>

namespace sembrel {

struct EngineEnvironment {
    std::wstring moduleFolder;                // ends in '/'
    std::function<SRC_STATE*()> newConverter; // a linear, one-channel converter

    static EngineEnvironment Default();
};

} // namespace sembrel
