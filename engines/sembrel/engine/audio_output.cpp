// MBROLA's samples to the output: resampled from the voice's rate to the
// output rate and handed to the audio callback with the events waiting, which
// go with the first audio of the block and never again.
#include <samplerate.h>

#include <algorithm>

#include "engines/sembrel/engine/mbrola_route.h"
#include "engines/sembrel/engine/voice_state.h"

namespace sembrel {

int32_t MbrolaRoute::WriteAudio(const int16_t* samples, uint32_t count) {
    if (!audioCallback_ || !samples || count == 0) return 0;
    auto handOn = [this](const int16_t* data, uint32_t n) {
        EventNode* events = events_.First();
        const int32_t answer = audioCallback_(data, n, events, owner_);
        events_.DropPlaced();
        if (answer != 0) return 1;
        bytesWritten_ += static_cast<int64_t>(n) * 2;
        return 0;
    };

    const uint32_t channels = voice_.OutputChannels();
    const double ratio = voiceRate_ > 0 ? static_cast<double>(voice_.OutputRate()) / voiceRate_ : 1.0;
    if (ratio == 1.0) return handOn(samples, count);
    if (!converter_) return 0; // the start made sure this cannot be

    // One block of MBROLA output is at most 2,048 samples.
    count = std::min<uint32_t>(count, static_cast<uint32_t>(floatIn_.size() - 1));
    src_short_to_float_array(samples, floatIn_.data(), static_cast<int>(count));
    floatIn_[count] = 0.0f;
    const long outputFrames = static_cast<long>(floatOut_.size() / channels);
    long used = 0;
    for (;;) {
        SRC_DATA data {};
        data.data_in = floatIn_.data() + used * channels;
        data.input_frames = static_cast<long>(count / channels) - used;
        data.data_out = floatOut_.data();
        data.output_frames = outputFrames;
        data.src_ratio = ratio;
        data.end_of_input = 0; // the converter carries its state from block to block
        data.output_frames_gen = 0;
        if (int error = src_process(converter_, &data); error != 0) {
            voice_.log.Write(std::string("Resampling failed: ") + src_strerror(error) + "\r\n");
            return 0;
        }
        if (data.output_frames_gen == 0) return 0;
        const auto n = static_cast<uint32_t>(data.output_frames_gen * channels);
        src_float_to_short_array(floatOut_.data(), sampleOut_.data(), static_cast<int>(n));
        if (handOn(sampleOut_.data(), n) != 0) return 1;
        used += data.input_frames_used;
    }
}

} // namespace sembrel
