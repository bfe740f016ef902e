#include "platform/eci/flite_synthesizer.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/eci/flite_error_jump.h"
#include "platform/eci/flite_library.h"
#include "platform/eci/flite_utterances.h"
#include "platform/eci/pause_edges.h"
#include "platform/eci/voice_mapping.h"
#include "platform/text/format.h"
#include "platform/text/latin_fold.h"

namespace kel::eci {
namespace {

std::mutex g_registerLock;

// What the stand-in knows of each flite voice: whether its pitch is set as a
// mean (the diphone voice) or as a factor on its own (the cluster voices),
// its own mean pitch, and the gain that brings its speech to the common
// active level of kSpeechLevelDb at full volume.
struct FliteVoice {
    const char* name;
    bool diphone;
    double ownPitchHz;
    double gain;
};

// Measured on a sentence of ordinary English: kal16 speaks at -26.6 dBFS,
// awb at -19.2 (its own pitch 127 Hz), slt at -13.5 at its own 170 Hz.
constexpr FliteVoice kFliteVoices[] = {
    {"cmu_us_kal16", true, 110, 2.69},
    {"cmu_us_awb", false, 127, 1.15},
    {"cmu_us_slt", false, 170, 0.6},
};

const FliteVoice* FindVoice(const std::string& name) {
    for (const FliteVoice& v : kFliteVoices)
        if (name == v.name) return &v;
    return nullptr;
}

// flite's voice libraries keep the voice they registered in a global and hand
// the same one to every later caller. Each synthesizer needs a voice of its
// own (its features change per text), so the global is cleared right after
// registering, under one lock, and the voice is deleted by its owner.
cst_voice* RegisterOwnVoice(const FliteLibrary& flite, const FliteVoiceLibrary& library) {
    std::lock_guard guard(g_registerLock);
    static bool initialised = false;
    cst_voice* voice = nullptr;
    auto start = [&] {
        if (!initialised) {
            flite.init();
            initialised = true;
        }
        voice = library.registerVoice(nullptr);
    };
    if (!UnderFliteErrorJump(start)) voice = nullptr;
    *library.registered = nullptr;
    return voice;
}

struct StreamState {
    const FliteLibrary* flite = nullptr;
    PauseEdges* edges = nullptr;
    bool stopped = false;
};

bool IsPause(const FliteLibrary& flite, const cst_item* segment) {
    const char* name = flite.itemFeatString(segment, "name");
    return name && std::strcmp(name, "pau") == 0;
}

size_t SampleAt(const FliteLibrary& flite, const cst_item* segment, int rate) {
    const double seconds = flite.itemFeatFloat(segment, "end");
    return seconds > 0 ? static_cast<size_t>(seconds * rate) : 0;
}

// Where an utterance's opening pause ends and its closing pause starts, from
// its segments and their end times.
bool StartUtterance(const FliteLibrary& flite, const cst_utterance* utt, int rate, PauseEdges& edges) {
    size_t openingEnd = 0, closingStart = PauseEdges::kNone;
    cst_relation* segments = utt ? flite.uttRelation(utt, "Segment") : nullptr;
    const cst_item* first = segments ? flite.relationHead(segments) : nullptr;
    const cst_item* last = segments ? flite.relationTail(segments) : nullptr;
    if (first && IsPause(flite, first)) openingEnd = SampleAt(flite, first, rate);
    if (last && IsPause(flite, last)) {
        const cst_item* before = last == first ? nullptr : flite.itemPrev(last);
        closingStart = before ? SampleAt(flite, before, rate) : openingEnd;
    }
    return edges.StartUtterance(openingEnd, closingStart);
}

int OnAudio(const cst_wave* wave, int start, int size, int /*last*/, cst_audio_streaming_info* info) {
    auto* state = static_cast<StreamState*>(info->userdata);
    if (state->stopped || !state->edges) return CST_AUDIO_STREAM_STOP;
    bool ok = true;
    if (start == 0) ok = StartUtterance(*state->flite, info->utt, wave->sample_rate, *state->edges);
    if (ok && size > 0)
        ok = state->edges->Take(wave->samples + start, static_cast<size_t>(start), static_cast<size_t>(size));
    if (!ok) {
        state->stopped = true;
        return CST_AUDIO_STREAM_STOP;
    }
    return CST_AUDIO_STREAM_CONT;
}

class FliteSynthesizer : public Synthesizer {
public:
    FliteSynthesizer(const FliteLibrary& flite, const FliteVoice& own, cst_voice* voice)
        : flite_(flite), own_(own), name_(own.name), voice_(voice) {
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
    double LevelGain() const override { return own_.gain; }
    // English has always been heard through Eloquence's 11,025 Hz, its
    // levels measured so: at a higher rate it keeps that band.
    int BandRate() const override { return 11025; }

    std::string Describe(const SpokenText& text) const override {
        return text::WideToUtf8(text::Format(L"flite {} stretch={} f0={}", name_, FliteDurationStretch(text.speed),
                                             FliteMeanPitchHz(text.pitchBaseline)));
    }

    // flite says ASCII letters alone: it would leave out "é" and "ß" whole.
    std::vector<std::string> Utterances(const std::string& latin1) const override {
        return FliteUtterances(text::FoldLatin1Letters(latin1));
    }

    SpeakOutcome Speak(const SpokenText& text, const AudioSink& sink, std::string& error) override {
        flite_.featSetFloat(voice_->features, "duration_stretch",
                            ownStretch_ * static_cast<float>(FliteDurationStretch(text.speed)));
        // The diphone voice takes a mean pitch, a cluster voice a factor on its own.
        const double hertz = FliteMeanPitchHz(text.pitchBaseline);
        if (own_.diphone)
            flite_.featSetFloat(voice_->features, "int_f0_target_mean", static_cast<float>(hertz));
        else
            flite_.featSetFloat(voice_->features, "f0_shift", static_cast<float>(hertz / own_.ownPitchHz));
        PauseEdges edges(sampleRate_, text.opensRun, text.closesRun, sink);
        state_.flite = &flite_;
        state_.edges = &edges;
        state_.stopped = false;
        std::string utf8 = Latin1ToUtf8(text.latin1);
        auto speak = [&] { flite_.textToSpeech(utf8.c_str(), voice_, "none"); };
        const bool whole = UnderFliteErrorJump(speak);
        state_.edges = nullptr;
        if (whole && !state_.stopped && !edges.End()) state_.stopped = true;
        ReleaseFliteData();
        if (!whole) {
            error = "flite gave up on the text";
            return SpeakOutcome::Failed;
        }
        return state_.stopped ? SpeakOutcome::Stopped : SpeakOutcome::Done;
    }

private:
    int SampleRateOf(cst_voice* voice) const {
        // The rate of a voice's audio: synthesise a letter and read it.
        cst_wave* wave = nullptr;
        auto make = [&] { wave = flite_.textToWave("a", voice); };
        if (!UnderFliteErrorJump(make)) wave = nullptr;
        int rate = wave ? wave->sample_rate : 16000;
        if (wave) flite_.deleteWave(wave);
        ReleaseFliteData();
        return rate;
    }

    const FliteLibrary& flite_;
    const FliteVoice& own_;
    std::string name_;
    cst_voice* voice_;
    StreamState state_;
    int sampleRate_ = 16000;
    float ownStretch_ = 1.0f;
};

} // namespace

std::unique_ptr<Synthesizer> MakeFliteSynthesizer(const std::string& voiceName) {
    const FliteVoice* own = FindVoice(voiceName);
    if (!own) return nullptr;
    std::string error;
    const FliteLibrary* flite = OpenFlite(error);
    const FliteVoiceLibrary* library = flite ? OpenFliteVoice(voiceName, error) : nullptr;
    if (!library) {
        std::fprintf(stderr, "kelmoro: %s\n", error.c_str());
        return nullptr;
    }
    cst_voice* voice = RegisterOwnVoice(*flite, *library);
    if (!voice) return nullptr;
    return std::make_unique<FliteSynthesizer>(*flite, *own, voice);
}

} // namespace kel::eci
