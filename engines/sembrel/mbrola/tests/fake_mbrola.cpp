// A stand-in for the MBROLA library that records what the binding sends, for
// the binding's own tests.
#include <algorithm>
#include <string>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
std::string g_input;
int g_writeResult = 1; // 1: take everything
int g_flushes = 0;
int g_resets = 0;
} // namespace

FAKE_EXPORT const char* fake_mbrola_input() { return g_input.c_str(); }
FAKE_EXPORT void fake_mbrola_set_write_result(int result) { g_writeResult = result; }
FAKE_EXPORT int fake_mbrola_flushes() { return g_flushes; }
FAKE_EXPORT int fake_mbrola_resets() { return g_resets; }

FAKE_EXPORT int init_MBR(const char* db) { return std::string(db) == "good" ? 0 : -2; }
FAKE_EXPORT int init_rename_MBR(const char*, const char*, const char*) { return 0; }
FAKE_EXPORT int write_MBR(const char* text) {
    if (g_writeResult <= 0) return g_writeResult;
    g_input += text;
    return static_cast<int>(std::string(text).size());
}
FAKE_EXPORT int flush_MBR() { return ++g_flushes; }
FAKE_EXPORT int read_MBR(short* buffer, int wanted) {
    for (int i = 0; i < wanted && i < 3; ++i) buffer[i] = static_cast<short>(i + 1);
    return wanted < 3 ? wanted : 3;
}
FAKE_EXPORT int readtype_MBR(void*, int, int) { return 0; }
FAKE_EXPORT void close_MBR() {}
FAKE_EXPORT void reset_MBR() { ++g_resets; }
FAKE_EXPORT int lastError_MBR() { return -5; }
FAKE_EXPORT int lastErrorStr_MBR(char* buffer, int size) {
    std::string why = "longer than the queue";
    why.copy(buffer, static_cast<size_t>(size - 1));
    buffer[std::min<size_t>(why.size(), static_cast<size_t>(size - 1))] = 0;
    return static_cast<int>(why.size());
}
FAKE_EXPORT void setNoError_MBR(int) {}
FAKE_EXPORT int getNoError_MBR() { return 0; }
FAKE_EXPORT void setFreq_MBR(int) {}
FAKE_EXPORT int getFreq_MBR() { return 22050; }
FAKE_EXPORT void setVolumeRatio_MBR(float) {}
FAKE_EXPORT float getVolumeRatio_MBR() { return 1; }
FAKE_EXPORT int getVersion_MBR(char*, int) { return 0; }
FAKE_EXPORT int getDatabaseInfo_MBR(char*, int, int) { return 0; }
FAKE_EXPORT void setParser_MBR(void*) {}
FAKE_EXPORT void* init_Phone(const char*, float) { return nullptr; }
FAKE_EXPORT void reset_Phone(void*) {}
FAKE_EXPORT void close_Phone(void*) {}
FAKE_EXPORT void appendf0_Phone(void*, float, float) {}
