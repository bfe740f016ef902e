// A text-analysis library that records the calls the engine makes, for the
// start-up and settings tests. Its Load answers a handle unless told to fail.
#include <string>

#include "dravik/dravik.h"

#define FAKE_API extern "C" __attribute__((visibility("default")))

namespace {
std::string g_log;
bool g_failLoad = false;
int g_handle = 0;
CTextAnalyzer* Handle() { return reinterpret_cast<CTextAnalyzer*>(&g_handle); }

std::string Narrow(const wchar_t* text) {
    std::string out;
    for (; text && *text; ++text) out += static_cast<char>(*text < 128 ? *text : '?');
    return out;
}
} // namespace

FAKE_API const char* FakeDravikLog() { return g_log.c_str(); }
FAKE_API void FakeDravikReset(int failLoad) {
    g_log.clear();
    g_failLoad = failLoad != 0;
}

FAKE_API CTextAnalyzer* Load(const wchar_t* path, uint32_t lexicon, int32_t voice, uint32_t pipeline, int32_t mode) {
    std::string p = Narrow(path);
    g_log += "Load " + p.substr(p.rfind('/') + 1) + " " + std::to_string(lexicon) + " " + std::to_string(voice) + " " +
             std::to_string(pipeline) + " " + std::to_string(mode) + "\n";
    return g_failLoad ? nullptr : Handle();
}
FAKE_API void Unload(CTextAnalyzer*) { g_log += "Unload\n"; }
FAKE_API void SetOptions(CTextAnalyzer*, uint32_t id, int32_t value) {
    g_log += "SetOptions " + std::to_string(id) + " " + std::to_string(value) + "\n";
}
FAKE_API void ClearWords(CTextAnalyzer*, TextFragment**) {}
FAKE_API void RegisterCallback(CTextAnalyzer*, TextAnalysisCallback, void*) { g_log += "RegisterCallback\n"; }
FAKE_API void ReloadUserDictionary(CTextAnalyzer*) {}
FAKE_API int32_t VeskLetter(CTextAnalyzer*, uint32_t, char* buffer, int32_t size) {
    if (buffer && size > 0) buffer[0] = '\0';
    return 0;
}
FAKE_API void VeskWords(CTextAnalyzer*, TextFragment**) {}
FAKE_API void VeskWordsDebug(CTextAnalyzer*, const wchar_t*) {}
