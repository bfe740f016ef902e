#pragma once
// PLACEHOLDER until the eSpeak route is built (a later issue): the one
// eSpeak synthesizer of the process, with the data folder and output format
// it would be created with. It speaks nothing yet.
#include <cstdint>
#include <string>

class CEspeakSynth {
public:
    CEspeakSynth(std::wstring dataFolder, uint32_t rate, uint32_t channels)
        : dataFolder_(std::move(dataFolder)), rate_(rate), channels_(channels) {}
    void Shutdown() {}
    const std::wstring& DataFolder() const { return dataFolder_; }

private:
    std::wstring dataFolder_;
    uint32_t rate_;
    uint32_t channels_;
};
