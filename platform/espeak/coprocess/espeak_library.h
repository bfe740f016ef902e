#pragma once
// libespeak-ng's functions, loaded once in the co-process: the only process
// of ours that ever maps the library.
#include <espeak-ng/speak_lib.h>

#include <string>

namespace kel::espeak {

struct EspeakLibrary {
    decltype(&espeak_Initialize) Initialize = nullptr;
    decltype(&espeak_SetSynthCallback) SetSynthCallback = nullptr;
    decltype(&espeak_GetParameter) GetParameter = nullptr;
    decltype(&espeak_SetParameter) SetParameter = nullptr;
    decltype(&espeak_SetVoiceByName) SetVoiceByName = nullptr;
    decltype(&espeak_SetVoiceByProperties) SetVoiceByProperties = nullptr;
    decltype(&espeak_Synth) Synth = nullptr;
    decltype(&espeak_TextToPhonemes) TextToPhonemes = nullptr;
};

// Null, with the reason in error, when the library or one of its functions is missing.
const EspeakLibrary* LoadEspeakLibrary(std::string& error);

} // namespace kel::espeak
