#pragma once
// A RIFF WAV file of PCM samples in the format the engine answered. The
// header goes first with its sizes unknown, the samples follow as they come,
// and the sizes are fixed up at the end (an output that cannot seek, a pipe,
// keeps the unknown sizes, as streamed WAV does). A WAV file cannot describe
// more than 4 GiB of samples: more is a failure, not a wrapped header.
#include <cstdint>
#include <string>
#include <vector>

#include "apps/speak/output_file.h"
#include "platform/sapi/sapi_types.h"

namespace speak {

// The most sample bytes a WAV header can describe (its RIFF size is 36 more).
constexpr uint64_t kWaveMaxDataBytes = 0xFFFFFFFFull - 36;

class WaveWriter {
public:
    // The limit is lower only in tests.
    explicit WaveWriter(uint64_t maxDataBytes = kWaveMaxDataBytes) : maxDataBytes_(maxDataBytes) {}

    // Each returns false with the reason in error; the file is then removed.
    bool Open(const std::string& path, const WAVEFORMATEX& format, std::string& error);
    bool Append(const uint8_t* data, size_t size, std::string& error);
    bool Finish(std::string& error);
    // Removes a file that was not finished.
    void Discard() { file_.Discard(); }

    uint64_t DataBytes() const { return dataBytes_; }

private:
    OutputFile file_;
    uint64_t maxDataBytes_;
    uint64_t dataBytes_ = 0;
};

// The whole file at once: false when it cannot be written, the reason in error.
bool WriteWave(const std::string& path, const WAVEFORMATEX& format, const std::vector<uint8_t>& data,
               std::string& error);

} // namespace speak
