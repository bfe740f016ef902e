// MBROLA's samples to the output: resampled from the voice's rate to the
// output rate, brought to the voice's volume by the limiter (so no slider
// setting clips) and handed to the audio callback with the events waiting,
// which go with the first audio of the block and never again. A silence
// goes to the callback as zeros at the output rate.
#include <algorithm>

#include "engines/sembrel/engine/mbrola_route.h"
#include "engines/sembrel/engine/voice_parameters.h"
#include "engines/sembrel/engine/voice_state.h"
#include "platform/sapi/silence.h"

namespace sembrel {

int32_t MbrolaRoute::WriteAudio(const int16_t* samples, uint32_t count) {
    if (!audioCallback_ || !samples || count == 0) return 0;
    converted_.clear();
    if (static_cast<uint32_t>(voiceRate_) == voice_.OutputRate()) {
        kel::audio::ShortToFloat(samples, count, converted_);
    } else if (!converter_ || !converter_->Process(samples, count, converted_)) {
        // The start made sure a converter is there; one that fails loses the block.
        voice_.log.Write("Resampling failed.\r\n");
        return 0;
    }
    return HandOn(converted_);
}

int32_t MbrolaRoute::FinishRun() {
    if (!audioCallback_ || !converter_ || static_cast<uint32_t>(voiceRate_) == voice_.OutputRate()) return 0;
    converted_.clear();
    if (!converter_->Drain(converted_)) return 0;
    return HandOn(converted_);
}

int32_t MbrolaRoute::HandOn(std::vector<float>& converted) {
    if (converted.empty()) return 0;
    // The channels of a frame all carry the one voice.
    const uint32_t channels = voice_.OutputChannels();
    const size_t frames = converted.size();
    if (sampleOut_.size() < frames * channels) sampleOut_.resize(frames * channels);
    limiter_.Apply(converted.data(), frames, parameters_.VolumeRatio(), sampleOut_.data());
    // Spread from the end backwards, so each frame's sample is read before it is written over.
    if (channels > 1)
        for (size_t i = frames; i-- > 0;)
            for (uint32_t c = 0; c < channels; ++c) sampleOut_[i * channels + c] = sampleOut_[i];
    EventNode* events = events_.First();
    const auto n = static_cast<uint32_t>(frames * channels);
    const int32_t answer = audioCallback_(sampleOut_.data(), n, events, owner_);
    events_.DropPlaced();
    if (answer != 0) return 1;
    bytesWritten_ += static_cast<int64_t>(n) * 2;
    return 0;
}

void MbrolaRoute::WriteSilence(uint32_t ms) {
    if (!audioCallback_) return;
    constexpr uint64_t kBlock = 4096;
    uint64_t left = kel::sapi::SilenceFrames(ms, voice_.OutputRate()) * voice_.OutputChannels();
    if (left > 0 && sampleOut_.size() < kBlock) sampleOut_.resize(kBlock);
    if (left > 0) std::fill_n(sampleOut_.begin(), kBlock, int16_t {0});
    while (left > 0) {
        const auto n = static_cast<uint32_t>(std::min(left, kBlock));
        if (audioCallback_(sampleOut_.data(), n, nullptr, owner_) != 0) {
            voice_.stop = true;
            return;
        }
        bytesWritten_ += static_cast<int64_t>(n) * 2;
        left -= n;
    }
}

} // namespace sembrel
