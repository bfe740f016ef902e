#include "apps/speak/wave_writer.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace speak {
namespace {

void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void Put16(std::string& out, uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

} // namespace

bool WriteWave(const std::string& path, const WAVEFORMATEX& f, const std::vector<uint8_t>& data, std::string& error) {
    std::string header = "RIFF";
    Put32(header, static_cast<uint32_t>(36 + data.size()));
    header += "WAVEfmt ";
    Put32(header, 16);
    Put16(header, f.wFormatTag);
    Put16(header, f.nChannels);
    Put32(header, f.nSamplesPerSec);
    Put32(header, f.nAvgBytesPerSec);
    Put16(header, f.nBlockAlign);
    Put16(header, f.wBitsPerSample);
    header += "data";
    Put32(header, static_cast<uint32_t>(data.size()));
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) {
        out.write(header.data(), static_cast<std::streamsize>(header.size()));
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    }
    if (!out) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace speak
