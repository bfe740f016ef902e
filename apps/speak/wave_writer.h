#pragma once
// A RIFF WAV file of PCM samples in the format the engine answered, written
// as the samples arrive. The header goes first with its sizes unknown, each
// block is appended, and the sizes are fixed up at the end; an output that
// cannot seek (a pipe, standard output "-" into one) keeps the unknown sizes
// (0xFFFFFFFF), which players read as "to the end of the stream". A WAV file
// cannot describe more than 4 GiB of samples: more is a failure, not a
// wrapped header.
#include <cstdint>
#include <string>
#include <vector>

#include "apps/speak/output_file.h"
#include "platform/sapi/sapi_types.h"

namespace speak {

// The most sample bytes a WAV header can describe (its RIFF size is 36 more).
constexpr uint64_t kWaveMaxDataBytes = 0xFFFFFFFFull - 36;

// The loudest 16-bit sample still taken for silence: a voice's pauses are
// zeros, and what rounding leaves of a fading sound is a few steps at most,
// where speech at volume 2 still reaches more than a hundred.
constexpr int kSilentSampleLevel = 8;

class WaveWriter {
public:
    // The limit is lower only in tests.
    explicit WaveWriter(uint64_t maxDataBytes = kWaveMaxDataBytes) : maxDataBytes_(maxDataBytes) {}

    // Each returns false with the reason in error; the new file is then
    // removed, and the file that was there stays. Open writes the header at
    // once, so an output that refuses it is known before any speech.
    bool Open(const std::string& path, const WAVEFORMATEX& format, std::string& error);
    bool Append(const uint8_t* data, size_t size, std::string& error);
    // Fixes the sizes and closes the file...
    bool Finish(std::string& error);
    // ...which then takes the place of the file that was there.
    bool Commit(std::string& error) { return file_.Commit(error); }
    // Removes a file that was not finished.
    void Discard() { file_.Discard(); }

    uint64_t DataBytes() const { return dataBytes_; }
    // Whether a sample is louder than silence (any sample, in a format
    // other than 16-bit PCM).
    bool HoldsSound() const { return sound_; }

private:
    void Listen(const uint8_t* data, size_t size);

    OutputFile file_;
    uint64_t maxDataBytes_;
    uint64_t dataBytes_ = 0;
    bool pcm16_ = false;
    bool sound_ = false;
};

// The whole file at once: false when it cannot be written, the reason in error.
bool WriteWave(const std::string& path, const WAVEFORMATEX& format, const std::vector<uint8_t>& data,
               std::string& error);

} // namespace speak
