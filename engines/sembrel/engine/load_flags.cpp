#include "engines/sembrel/engine/load_flags.h"

#include <cwchar>

#include "dravik/dravik.h"
#include "platform/ini/voice_settings.h"
#include "platform/sapi/host_modules.h"

namespace sembrel {

int32_t DecideHostMode() {
    int32_t mode = 0;
    if (kel::sapi::IsModuleLoaded(L"nvda.exe") || kel::sapi::IsModuleLoaded(L"ttsapp.exe")) mode = 2;
    if (kel::sapi::IsModuleLoaded(L"jfw.exe") || kel::sapi::IsModuleLoaded(L"fsSynth32.exe")) mode = 1;
    return mode;
}

int32_t VoiceIndexFor(const wchar_t* enName, bool espeakMode) {
    if (!enName) return 0;
    if (std::wcscmp(enName, L"Feru") == 0) return 1;
    if (std::wcscmp(enName, L"ESpeak") == 0 && espeakMode) return DRAVIK_VOICE_ESPEAK;
    return 0;
}

uint32_t LexiconFlagsFor(const VoiceSettings& s) {
    return (s.loadAmiyane ? DRAVIK_LEXICON_COLLOQUIAL : 0u) | (s.loadArabic ? DRAVIK_LEXICON_ARABIC : 0u);
}

uint32_t PipelineFlagsFor(int32_t systemMode, int32_t voiceIndex, bool reload) {
    switch (systemMode) {
    case 0: return 0;
    case 1: return 4;
    case 2: return voiceIndex == DRAVIK_VOICE_ESPEAK ? 6 : (reload ? 5 : 4);
    case 3: return reload ? 7 : 6;
    case 4: return 12;
    default: return 0;
    }
}

} // namespace sembrel
