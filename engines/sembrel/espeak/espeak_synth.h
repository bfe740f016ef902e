#pragma once
// The eSpeak synthesizer of Sembrel's eSpeak voices: one per process, shared
// by every eSpeak voice and used under the engine lock. It speaks through the
// process's eSpeak runtime with the voice "persian", and writes eSpeak's audio,
// resampled to the output rate, straight to the SAPI site; it sends no events.
//
// eSpeak itself is never shut down here: the runtime keeps it until the
// process ends, and a new data folder is applied by initialising it again.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/resampler.h"
#include "platform/espeak/speak_request.h"

#include "engines/sembrel/espeak/espeak_parameters.h"
#include "platform/sapi/sapi_interfaces.h"

// The request's SAPI volume (0 to 100) and rate (-10 to 10), as the voice
// object read them from the site when the request came.
struct SapiRequestValues {
    uint32_t volume = 100;
    int32_t rate = 0;
};

class CEspeakSynth {
public:
    // The eSpeak voice every request speaks with.
    static constexpr const char* kVoice = "persian";

    // Init with these values.
    CEspeakSynth(std::wstring dataFolder, uint32_t outputRate, uint32_t outputChannels);
    ~CEspeakSynth();
    CEspeakSynth(const CEspeakSynth&) = delete;
    CEspeakSynth& operator=(const CEspeakSynth&) = delete;

    // dataFolder holds eSpeak's data folder ("espeak-ng-data" or
    // "espeak-data") or is it. A folder eSpeak cannot use leaves the
    // synthesizer without data: every request then beeps instead.
    void Init(const std::wstring& dataFolder, uint32_t outputRate, uint32_t outputChannels);
    // Where the audio of the next requests goes; not reference-counted. The
    // count of bytes written starts again at 0.
    void SetSite(ISpTTSEngineSite* site) {
        site_ = site;
        written_ = 0;
    }
    // Bytes the site took since SetSite.
    uint64_t BytesWritten() const { return written_; }

    // Speaks one sentence (phonemes between "[[" and "]]") with the volume,
    // rate and pitch from the request's SAPI values and the sentence's
    // fragment state. True when the site asked to abort.
    bool Speak(const std::wstring& text, const SPVSTATE& state, SapiRequestValues request);
    // Speaks one character by its name, with the values of the last sentence.
    // True when the site asked to abort.
    bool SpeakChar(wchar_t character);
    // Forgets the site and frees the converter.
    void Shutdown();

    // eSpeak's audio callback (context: this synthesizer): 1 to stop eSpeak.
    static int OnSynth(const short* samples, int count, void* context);
    // One block of eSpeak's samples to the site, resampled when the rates
    // differ; a failed Write ends the block.
    void WriteAudio(const int16_t* samples, size_t bytes);

    const std::wstring& DataFolder() const { return dataFolder_; }
    // The rate eSpeak answered; -1 without data.
    int EspeakRate() const { return espeakRate_; }
    int BaseRate() const { return baseRate_; }
    int BasePitch() const { return basePitch_; }
    const sembrel::EspeakParameters& LastParameters() const { return parameters_; }

private:
    bool Synthesize(const std::wstring& text, bool character);
    // The converted samples to the site, in every channel.
    void Deliver();
    // eSpeak's audio goes to the site as it is.
    bool Passes() const;

    std::wstring dataFolder_;
    uint32_t outputRate_ = 22050;
    uint32_t outputChannels_ = 1;
    int espeakRate_ = -1;
    int baseRate_ = 175;
    int basePitch_ = 50;
    std::unique_ptr<kel::audio::Resampler> converter_;
    ISpTTSEngineSite* site_ = nullptr;
    sembrel::EspeakParameters parameters_;
    bool aborted_ = false;
    uint64_t written_ = 0;
    std::vector<float> converted_;
    std::vector<int16_t> samplesOut_;
};
