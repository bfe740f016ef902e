#pragma once
// A RIFF WAV file of PCM samples in the format the engine answered, written
// as the samples arrive: the header goes first with the sizes unknown, each
// block is appended, and Finish writes the sizes into the header. Standard
// output ("-") that cannot seek (a pipe) keeps the unknown sizes
// (0xFFFFFFFF), which players read as "to the end of the stream".
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/sapi/sapi_types.h"

namespace speak {

class WaveStream {
public:
    WaveStream() = default;
    ~WaveStream();
    WaveStream(const WaveStream&) = delete;
    WaveStream& operator=(const WaveStream&) = delete;

    // Creates the file (or takes standard output for "-") and writes the header.
    bool Open(const std::string& path, const WAVEFORMATEX& format, std::string& error);
    // False when the block could not be written; the reason in Error().
    bool Append(const void* data, size_t bytes);
    // Fixes the header's sizes where the output can seek, and closes the file.
    bool Finish(std::string& error);

    uint64_t DataBytes() const { return dataBytes_; }
    const std::string& Error() const { return error_; }

private:
    bool Fail(const std::string& what);

    std::FILE* file_ = nullptr;
    bool standardOutput_ = false;
    long headerAt_ = -1; // -1: the output cannot seek
    std::string path_;
    uint64_t dataBytes_ = 0;
    std::string error_;
};

// The whole file at once. False when the file cannot be written; the reason in error.
bool WriteWave(const std::string& path, const WAVEFORMATEX& format, const std::vector<uint8_t>& data,
               std::string& error);

} // namespace speak
