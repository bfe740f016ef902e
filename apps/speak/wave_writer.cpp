#include "apps/speak/wave_writer.h"

#include <cerrno>
#include <cstring>

namespace speak {
namespace {

constexpr uint32_t kUnknownSize = 0xFFFFFFFFu;
constexpr long kRiffSizeAt = 4;
constexpr long kDataSizeAt = 40;

void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void Put16(std::string& out, uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

std::string Header(const WAVEFORMATEX& f, uint32_t riffSize, uint32_t dataSize) {
    std::string header = "RIFF";
    Put32(header, riffSize);
    header += "WAVEfmt ";
    Put32(header, 16);
    Put16(header, f.wFormatTag);
    Put16(header, f.nChannels);
    Put32(header, f.nSamplesPerSec);
    Put32(header, f.nAvgBytesPerSec);
    Put16(header, f.nBlockAlign);
    Put16(header, f.wBitsPerSample);
    header += "data";
    Put32(header, dataSize);
    return header;
}

} // namespace

WaveStream::~WaveStream() {
    if (file_ && !standardOutput_) std::fclose(file_);
}

bool WaveStream::Fail(const std::string& what) {
    if (error_.empty())
        error_ = "cannot write " + (standardOutput_ ? std::string("to standard output") : path_) +
                 (what.empty() ? "" : ": " + what);
    return false;
}

bool WaveStream::Open(const std::string& path, const WAVEFORMATEX& format, std::string& error) {
    path_ = path;
    standardOutput_ = path == "-";
    file_ = standardOutput_ ? stdout : std::fopen(path.c_str(), "wb");
    if (!file_) {
        Fail(std::strerror(errno));
        error = error_;
        return false;
    }
    // A file takes the audio in large writes; standard output keeps its small
    // buffer, so a player reading it hears the speech start soon.
    if (!standardOutput_) std::setvbuf(file_, nullptr, _IOFBF, 1 << 16);
    // Where the header starts: standard output may already hold something.
    headerAt_ = std::ftell(file_);
    const std::string header = Header(format, kUnknownSize, kUnknownSize);
    if (std::fwrite(header.data(), 1, header.size(), file_) != header.size()) {
        Fail(std::strerror(errno));
        error = error_;
        return false;
    }
    return true;
}

bool WaveStream::Append(const void* data, size_t bytes) {
    if (!file_ || !error_.empty()) return false;
    if (bytes && std::fwrite(data, 1, bytes, file_) != bytes) return Fail(std::strerror(errno));
    dataBytes_ += bytes;
    return true;
}

bool WaveStream::Finish(std::string& error) {
    if (!file_) {
        error = error_.empty() ? "cannot write " + path_ : error_;
        return false;
    }
    bool ok = error_.empty();
    if (ok && std::fflush(file_) != 0) ok = Fail(std::strerror(errno));
    // A pipe cannot seek; its header keeps the unknown sizes.
    if (ok && headerAt_ >= 0 && std::fseek(file_, headerAt_ + kRiffSizeAt, SEEK_SET) == 0) {
        auto size = [](uint64_t v) { return v > kUnknownSize ? kUnknownSize : static_cast<uint32_t>(v); };
        std::string riff, data;
        Put32(riff, size(dataBytes_ + 36));
        Put32(data, size(dataBytes_));
        if (std::fwrite(riff.data(), 1, 4, file_) != 4 || std::fseek(file_, headerAt_ + kDataSizeAt, SEEK_SET) != 0 ||
            std::fwrite(data.data(), 1, 4, file_) != 4 || std::fflush(file_) != 0)
            ok = Fail(std::strerror(errno));
    }
    if (!standardOutput_ && std::fclose(file_) != 0 && ok) ok = Fail(std::strerror(errno));
    file_ = nullptr;
    if (!ok) error = error_;
    return ok;
}

bool WriteWave(const std::string& path, const WAVEFORMATEX& format, const std::vector<uint8_t>& data,
               std::string& error) {
    WaveStream wave;
    if (!wave.Open(path, format, error)) return false;
    if (!wave.Append(data.data(), data.size())) {
        error = wave.Error();
        return false;
    }
    return wave.Finish(error);
}

} // namespace speak
