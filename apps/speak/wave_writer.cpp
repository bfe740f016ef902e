#include "apps/speak/wave_writer.h"

namespace speak {
namespace {

// Sizes a reader takes as "unknown": a stream whose end is not known yet.
constexpr uint32_t kUnknownSize = 0xFFFFFFFFu;
constexpr long long kRiffSizeAt = 4, kDataSizeAt = 40;
// A file takes the audio in large writes; standard output keeps a small
// buffer, so a player reading it hears the speech start soon.
constexpr size_t kFileBuffer = 1 << 16, kStreamBuffer = 1 << 12;

void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void Put16(std::string& out, uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

} // namespace

bool WaveWriter::Open(const std::string& path, const WAVEFORMATEX& f, std::string& error) {
    dataBytes_ = 0;
    pcm16_ = f.wFormatTag == WAVE_FORMAT_PCM && f.wBitsPerSample == 16;
    sound_ = false;
    if (!file_.Open(path, error, path == "-" ? kStreamBuffer : kFileBuffer)) return false;
    std::string header = "RIFF";
    Put32(header, kUnknownSize);
    header += "WAVEfmt ";
    Put32(header, 16);
    Put16(header, f.wFormatTag);
    Put16(header, f.nChannels);
    Put32(header, f.nSamplesPerSec);
    Put32(header, f.nAvgBytesPerSec);
    Put16(header, f.nBlockAlign);
    Put16(header, f.wBitsPerSample);
    header += "data";
    Put32(header, kUnknownSize);
    if (file_.Write(header.data(), header.size(), error) && file_.Flush(error)) return true;
    file_.Discard();
    return false;
}

bool WaveWriter::Append(const uint8_t* data, size_t size, std::string& error) {
    if (dataBytes_ + size > maxDataBytes_) {
        error = "the audio is longer than a WAV file can hold (" + std::to_string(maxDataBytes_) +
                " bytes of samples); " +
                (file_.StandardOutput() ? "the stream to standard output stops there"
                                        : file_.Name() + " is not written");
        file_.Discard();
        return false;
    }
    if (!file_.Write(data, size, error)) {
        file_.Discard();
        return false;
    }
    Listen(data, size);
    dataBytes_ += size;
    return true;
}

void WaveWriter::Listen(const uint8_t* data, size_t size) {
    if (sound_ || size == 0) return;
    if (!pcm16_) {
        sound_ = true;
        return;
    }
    // Samples are little-endian pairs counted from the first byte of the data.
    for (size_t i = dataBytes_ % 2; i + 1 < size; i += 2) {
        const auto sample = static_cast<int16_t>(data[i] | data[i + 1] << 8);
        if (sample > kSilentSampleLevel || sample < -kSilentSampleLevel) {
            sound_ = true;
            return;
        }
    }
}

bool WaveWriter::Finish(std::string& error) {
    if (file_.Seekable()) {
        std::string riff, data;
        Put32(riff, static_cast<uint32_t>(36 + dataBytes_));
        Put32(data, static_cast<uint32_t>(dataBytes_));
        if (!file_.WriteAt(riff.data(), riff.size(), kRiffSizeAt, error) ||
            !file_.WriteAt(data.data(), data.size(), kDataSizeAt, error)) {
            file_.Discard();
            return false;
        }
    }
    if (file_.Close(error)) return true;
    file_.Discard();
    return false;
}

bool WriteWave(const std::string& path, const WAVEFORMATEX& format, const std::vector<uint8_t>& data,
               std::string& error) {
    WaveWriter writer;
    return writer.Open(path, format, error) && writer.Append(data.data(), data.size(), error) && writer.Finish(error) &&
           writer.Commit(error);
}

} // namespace speak
