#include "bench/speak-bench/espeak_runner.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <string>

namespace bench {
namespace {

struct EspeakRun {
    Run* run = nullptr;
    Abort abort;
};

int OnEspeakAudio(short* samples, int count, espeak_EVENT* events) {
    auto* state = events ? static_cast<EspeakRun*>(events->user_data) : nullptr;
    if (!state) return 0;
    Run& r = *state->run;
    if (r.abortWasRequested) return 1;
    if (state->abort.when == Abort::When::At && Clock::now() >= state->abort.at) {
        r.abortRequested = state->abort.at;
        r.abortWasRequested = true;
        return 1;
    }
    if (samples && count > 0) {
        if (r.bytes == 0) {
            r.firstAudio = Clock::now();
            if (state->abort.when == Abort::When::AtFirstAudio) {
                r.abortRequested = r.firstAudio;
                r.abortWasRequested = true;
            }
        }
        r.bytes += static_cast<uint64_t>(count) * 2;
    }
    return r.abortWasRequested ? 1 : 0;
}

} // namespace

VoiceResult RunEspeak(const char* voice, int runs) {
    VoiceResult result;
    const Clock::time_point t0 = Clock::now();
    const int initRate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 100, nullptr, espeakINITIALIZE_DONT_EXIT);
    const bool voiceSet = initRate > 0 && espeak_SetVoiceByName(voice) == EE_OK;
    result.startMs = Ms(Clock::now() - t0);
    if (!voiceSet) {
        result.error = std::string("espeak-ng did not start with its voice ") + voice;
        return result;
    }
    // An MBROLA voice speaks at its database's rate.
    const int rate = espeak_ng_GetSampleRate();
    result.backEnd = std::string("espeak-ng ") + voice;
    espeak_SetSynthCallback(&OnEspeakAudio);
    Measure(result, runs, rate, [&](const std::string& text, const Abort& abort) {
        Run r;
        EspeakRun state {&r, abort};
        r.requested = Clock::now();
        espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &state);
        r.returned = Clock::now();
        return r;
    });
    result.ok = true;
    return result;
}

} // namespace bench
