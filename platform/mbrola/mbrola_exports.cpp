// The library's C functions over the process's one channel, the real MBROLA
// program or the formant fallback. A lock keeps concurrent callers from
// corrupting it; it cannot keep their input apart.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/mbrola/mbrola.h"
#include "platform/mbrola/mbrola_library.h"

struct Phone {
    std::string name;
    float length = 0;
    std::vector<std::pair<float, float>> points;
};

namespace {

std::mutex g_mutex;
kel::mbrola::MbrolaLibrary g_library;

int CopyOut(const std::string& text, char* buffer, int size) {
    if (!buffer || size <= 0) return static_cast<int>(text.size());
    size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    return static_cast<int>(n);
}

unsigned char MuLaw(int16_t sample) {
    constexpr int kBias = 0x84, kClip = 32635;
    int sign = sample < 0 ? 0x80 : 0;
    int magnitude = std::min(std::abs(static_cast<int>(sample)), kClip) + kBias;
    int exponent = 7;
    for (int mask = 0x4000; !(magnitude & mask) && exponent > 0; mask >>= 1) --exponent;
    int mantissa = (magnitude >> (exponent + 3)) & 0x0F;
    return static_cast<unsigned char>(~(sign | (exponent << 4) | mantissa));
}

unsigned char ALaw(int16_t sample) {
    int sign = sample >= 0 ? 0x80 : 0;
    int magnitude = std::min(std::abs(static_cast<int>(sample)), 32767) >> 3;
    int exponent = 0;
    for (int m = magnitude >> 4; m && exponent < 7; m >>= 1) ++exponent;
    int mantissa = exponent ? (magnitude >> exponent) & 0x0F : (magnitude >> 1) & 0x0F;
    return static_cast<unsigned char>((sign | (exponent << 4) | mantissa) ^ 0x55);
}

} // namespace

extern "C" {

int init_MBR(const char* database) { return init_rename_MBR(database, nullptr, nullptr); }

int init_rename_MBR(const char* database, const char* renames, const char* clones) {
    std::lock_guard lock(g_mutex);
    return g_library.Init(database, renames, clones);
}

int write_MBR(const char* text) {
    std::lock_guard lock(g_mutex);
    return g_library.Write(text);
}

int flush_MBR(void) {
    std::lock_guard lock(g_mutex);
    return g_library.Flush();
}

int read_MBR(short* buffer, int wanted) {
    std::lock_guard lock(g_mutex);
    return g_library.Read(buffer, wanted);
}

int readtype_MBR(void* buffer, int wanted, AudioType type) {
    if (type == LIN16) return read_MBR(static_cast<short*>(buffer), wanted);
    if (!buffer || wanted <= 0) return 0;
    std::vector<short> samples(static_cast<size_t>(wanted));
    int n = read_MBR(samples.data(), wanted);
    auto* out = static_cast<unsigned char*>(buffer);
    for (int i = 0; i < n; ++i) {
        switch (type) {
        case LIN8: out[i] = static_cast<unsigned char>((samples[i] >> 8) + 128); break;
        case ULAW: out[i] = MuLaw(samples[i]); break;
        case ALAW: out[i] = ALaw(samples[i]); break;
        default: return -1;
        }
    }
    return n;
}

void close_MBR(void) {
    std::lock_guard lock(g_mutex);
    g_library.Close();
}

void reset_MBR(void) {
    std::lock_guard lock(g_mutex);
    g_library.Reset();
}

int lastError_MBR(void) {
    std::lock_guard lock(g_mutex);
    return g_library.LastError();
}

int lastErrorStr_MBR(char* buffer, int size) {
    std::lock_guard lock(g_mutex);
    return CopyOut(g_library.LastErrorText(), buffer, size);
}

void setNoError_MBR(int noError) {
    std::lock_guard lock(g_mutex);
    g_library.SetNoError(noError != 0);
}

int getNoError_MBR(void) {
    std::lock_guard lock(g_mutex);
    return g_library.NoError() ? 1 : 0;
}

void setFreq_MBR(int hz) {
    std::lock_guard lock(g_mutex);
    g_library.SetFrequency(hz);
}

int getFreq_MBR(void) {
    std::lock_guard lock(g_mutex);
    return g_library.Frequency();
}

void setVolumeRatio_MBR(float ratio) {
    std::lock_guard lock(g_mutex);
    g_library.SetVolumeRatio(ratio);
}

float getVolumeRatio_MBR(void) {
    std::lock_guard lock(g_mutex);
    return g_library.VolumeRatio();
}

int getVersion_MBR(char* buffer, int size) {
    std::lock_guard lock(g_mutex);
    return CopyOut(g_library.Version(), buffer, size);
}

int getDatabaseInfo_MBR(char* buffer, int size, int index) {
    std::lock_guard lock(g_mutex);
    std::string info = g_library.DatabaseInfo(index);
    return info.empty() ? 0 : CopyOut(info, buffer, size);
}

// The stand-in always reads its own line format; a parser is kept but not used.
void setParser_MBR(Parser*) {}

Phone* init_Phone(const char* name, float length) {
    auto* phone = new Phone;
    phone->name = name ? name : "";
    phone->length = length;
    return phone;
}

void reset_Phone(Phone* phone) {
    if (phone) phone->points.clear();
}

void close_Phone(Phone* phone) { delete phone; }

#ifndef KELMORO_MBROLA_WITHOUT_APPENDF0
void appendf0_Phone(Phone* phone, float position, float frequency) {
    if (phone) phone->points.emplace_back(position, frequency);
}
#endif

} // extern "C"
