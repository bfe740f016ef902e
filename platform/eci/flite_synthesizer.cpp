#include "platform/eci/flite_synthesizer.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/eci/flite_library.h"
#include "platform/eci/flite_utterances.h"
#include "platform/eci/voice_mapping.h"
#include "platform/text/format.h"

namespace kel::eci {
namespace {

std::mutex g_registerLock;

// flite's voice libraries keep the voice they registered in a global and hand
// the same one to every later caller. Each synthesizer needs a voice of its
// own (its features change per text), so the global is cleared right after
// registering, under one lock, and the voice is deleted by its owner.
cst_voice* RegisterOwnVoice(const FliteLibrary& flite, const std::string& name) {
    std::lock_guard guard(g_registerLock);
    static bool initialised = false;
    if (!initialised) {
        flite.init();
        initialised = true;
    }
    cst_voice* voice = nullptr;
    if (name == "cmu_us_kal16") {
        voice = flite.registerKal16(nullptr);
        *flite.kal16Voice = nullptr;
    } else if (name == "cmu_us_awb") {
        voice = flite.registerAwb(nullptr);
        *flite.awbVoice = nullptr;
    }
    return voice;
}

struct StreamState {
    const AudioSink* sink = nullptr;
    bool stopped = false;
};

int OnAudio(const cst_wave* wave, int start, int size, int /*last*/, cst_audio_streaming_info* info) {
    auto* state = static_cast<StreamState*>(info->userdata);
    if (state->stopped || !state->sink) return CST_AUDIO_STREAM_STOP;
    if (size > 0 && !(*state->sink)(wave->samples + start, size)) {
        state->stopped = true;
        return CST_AUDIO_STREAM_STOP;
    }
    return CST_AUDIO_STREAM_CONT;
}

class FliteSynthesizer : public Synthesizer {
public:
    FliteSynthesizer(const FliteLibrary& flite, std::string name, cst_voice* voice)
        : flite_(flite), name_(std::move(name)), voice_(voice) {
        sampleRate_ = SampleRateOf(voice_);
        ownStretch_ = flite_.getParamFloat(voice_->features, "duration_stretch", 1.0f);
        // The streaming record belongs to the voice's features from here on.
        cst_audio_streaming_info* info = flite_.newStreamingInfo();
        info->asc = OnAudio;
        info->userdata = &state_;
        flite_.featSet(voice_->features, "streaming_info", flite_.streamingInfoVal(info));
    }
    ~FliteSynthesizer() override { flite_.deleteVoice(voice_); }

    int SampleRate() const override { return sampleRate_; }

    std::string Describe(const SpokenText& text) const override {
        return text::WideToUtf8(text::Format(L"flite {} stretch={} f0={}", name_, FliteDurationStretch(text.speed),
                                             FliteMeanPitchHz(text.pitchBaseline)));
    }

    std::vector<std::string> Utterances(const std::string& latin1) const override { return FliteUtterances(latin1); }

    SpeakOutcome Speak(const SpokenText& text, const AudioSink& sink, std::string& /*error*/) override {
        flite_.featSetFloat(voice_->features, "duration_stretch",
                            ownStretch_ * static_cast<float>(FliteDurationStretch(text.speed)));
        // The diphone voice takes a mean pitch, the cluster voice a factor on its own.
        double hertz = FliteMeanPitchHz(text.pitchBaseline);
        flite_.featSetFloat(voice_->features, "int_f0_target_mean", static_cast<float>(hertz));
        flite_.featSetFloat(voice_->features, "f0_shift", static_cast<float>(hertz / FliteMeanPitchHz(65)));
        state_.sink = &sink;
        state_.stopped = false;
        std::string utf8 = Latin1ToUtf8(text.latin1);
        flite_.textToSpeech(utf8.c_str(), voice_, "none");
        state_.sink = nullptr;
        return state_.stopped ? SpeakOutcome::Stopped : SpeakOutcome::Done;
    }

private:
    int SampleRateOf(cst_voice* voice) const {
        // The rate of a voice's audio: synthesise a letter and read it.
        cst_wave* wave = flite_.textToWave("a", voice);
        int rate = wave ? wave->sample_rate : 16000;
        if (wave) flite_.deleteWave(wave);
        return rate;
    }

    const FliteLibrary& flite_;
    std::string name_;
    cst_voice* voice_;
    StreamState state_;
    int sampleRate_ = 16000;
    float ownStretch_ = 1.0f;
};

} // namespace

std::unique_ptr<Synthesizer> MakeFliteSynthesizer(const std::string& voiceName) {
    std::string error;
    const FliteLibrary* flite = OpenFlite(error);
    if (!flite) {
        std::fprintf(stderr, "kelmoro: %s\n", error.c_str());
        return nullptr;
    }
    cst_voice* voice = RegisterOwnVoice(*flite, voiceName);
    if (!voice) return nullptr;
    return std::make_unique<FliteSynthesizer>(*flite, voiceName, voice);
}

} // namespace kel::eci
