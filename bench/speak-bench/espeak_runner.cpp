#include "bench/speak-bench/espeak_runner.h"

#include <dlfcn.h>
#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <string>

#include "bench/speak-bench/audio_receiver.h"

namespace bench {
namespace {

struct Espeak {
    decltype(&espeak_Initialize) Initialize = nullptr;
    decltype(&espeak_SetVoiceByName) SetVoiceByName = nullptr;
    decltype(&espeak_SetSynthCallback) SetSynthCallback = nullptr;
    decltype(&espeak_Synth) Synth = nullptr;
    decltype(&espeak_ng_GetSampleRate) GetSampleRate = nullptr;
};

bool Bind(Espeak& e) {
    void* library = dlopen("libespeak-ng.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!library) return false;
    auto bind = [&](auto& f, const char* name) {
        f = reinterpret_cast<std::remove_reference_t<decltype(f)>>(dlsym(library, name));
        return f != nullptr;
    };
    return bind(e.Initialize, "espeak_Initialize") && bind(e.SetVoiceByName, "espeak_SetVoiceByName") &&
           bind(e.SetSynthCallback, "espeak_SetSynthCallback") && bind(e.Synth, "espeak_Synth") &&
           bind(e.GetSampleRate, "espeak_ng_GetSampleRate");
}

int OnAudio(short* samples, int count, espeak_EVENT* events) {
    auto* receiver = events ? static_cast<AudioReceiver*>(events->user_data) : nullptr;
    if (!receiver) return 0;
    if (samples && count > 0) receiver->Receive(samples, static_cast<size_t>(count) * 2);
    return receiver->AbortAsked() ? 1 : 0;
}

} // namespace

VoiceSample RunEspeak(const char* voice, const std::vector<BenchText>& texts) {
    VoiceSample result;
    Espeak espeak;
    const Clock::time_point t0 = Clock::now();
    const bool bound = Bind(espeak);
    const int initRate = bound ? espeak.Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 100, nullptr, espeakINITIALIZE_DONT_EXIT)
                               : 0;
    const bool voiceSet = initRate > 0 && espeak.SetVoiceByName(voice) == EE_OK;
    result.startMs = Ms(Clock::now() - t0);
    if (!voiceSet) {
        result.error = std::string("espeak-ng did not start with its voice ") + voice;
        return result;
    }
    // An MBROLA voice speaks at its database's rate.
    const int rate = espeak.GetSampleRate();
    result.backEnd = std::string("espeak-ng ") + voice;
    espeak.SetSynthCallback(&OnAudio);
    result.texts = MeasureTexts(texts, rate * 2.0, [&](const std::string& text, uint64_t abortAtByte) {
        AudioReceiver receiver(abortAtByte);
        const Clock::time_point requested = Clock::now();
        espeak.Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &receiver);
        return receiver.Finish(requested, Clock::now());
    });
    result.ok = true;
    return result;
}

} // namespace bench
