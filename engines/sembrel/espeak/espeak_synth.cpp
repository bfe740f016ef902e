#include "engines/sembrel/espeak/espeak_synth.h"

#include <algorithm>
#include <cstdio>

#include "platform/audio/peak_limiter.h"
#include "platform/espeak/runtime.h"
#include "platform/text/utf.h"
#include "platform/win/message_box.h"

namespace {

// What stands for the system's beep: the terminal bell.
void Beep() {
    std::fputc('\a', stderr);
    std::fflush(stderr);
}

} // namespace

CEspeakSynth::CEspeakSynth(std::wstring dataFolder, uint32_t outputRate, uint32_t outputChannels) {
    Init(dataFolder, outputRate, outputChannels);
}

CEspeakSynth::~CEspeakSynth() { Shutdown(); }

void CEspeakSynth::Init(const std::wstring& dataFolder, uint32_t outputRate, uint32_t outputChannels) {
    outputRate_ = outputRate;
    outputChannels_ = std::max<uint32_t>(outputChannels, 1);
    dataFolder_ = dataFolder;

    kel::espeak::Runtime& runtime = kel::espeak::Runtime::Instance();
    espeakRate_ = -1;
    // An empty folder would be eSpeak's own data; the voice names its own.
    if (dataFolder.empty()) {
        std::fprintf(stderr, "Sembrel: the eSpeak voice has no eSpeak data folder; it beeps instead of speaking.\n");
    } else {
        kel::espeak::InitialiseResult started = runtime.Initialise(dataFolder);
        if (started.ok)
            espeakRate_ = runtime.SampleRate();
        else
            std::fprintf(stderr, "Sembrel: %s The eSpeak voice beeps instead of speaking.\n",
                         kel::text::WideToUtf8(started.error).c_str());
    }
    baseRate_ = runtime.DefaultParameter(kel::espeak::Parameter::Rate);
    basePitch_ = runtime.DefaultParameter(kel::espeak::Parameter::Pitch);
    parameters_ = {100, baseRate_, basePitch_};

    // eSpeak speaks at 22,050 Hz, the output's rate, unless its data says otherwise.
    converter_ = kel::audio::Resampler::Make(espeakRate_ > 0 ? espeakRate_ : 22050, outputRate_);
    if (!converter_) MessageBoxW(nullptr, L"SRC error", nullptr, MB_OK | MB_ICONERROR);
}

void CEspeakSynth::Shutdown() {
    site_ = nullptr;
    converter_.reset();
}

bool CEspeakSynth::Speak(const std::wstring& text, const SPVSTATE& state, SapiRequestValues request) {
    if (!site_) return false;
    parameters_ = sembrel::ParametersFor(request.volume, request.rate, state, baseRate_, basePitch_);
    return Synthesize(text, false);
}

bool CEspeakSynth::SpeakChar(wchar_t character) {
    if (!site_) return false;
    return Synthesize(std::wstring(1, character), true);
}

bool CEspeakSynth::Synthesize(const std::wstring& text, bool character) {
    if (espeakRate_ == -1) {
        Beep();
        return false;
    }
    kel::espeak::SpeakRequest request;
    request.text = text;
    request.form = character ? kel::espeak::TextForm::Character : kel::espeak::TextForm::Phonemes;
    request.voice = kVoice;
    request.volume = parameters_.volume;
    request.rate = parameters_.rate;
    request.pitch = parameters_.pitch;
    request.callback = &CEspeakSynth::OnSynth;
    request.context = this;
    aborted_ = false;
    kel::espeak::SpeakTrouble trouble;
    kel::espeak::SpeakResult result = kel::espeak::Runtime::Instance().Speak(request, &trouble);
    if (result != kel::espeak::SpeakResult::Completed && result != kel::espeak::SpeakResult::Aborted)
        std::fprintf(stderr, "Sembrel: eSpeak did not speak the request (%d).\n", static_cast<int>(result));
    // The rest was spoken: what ended eSpeak's process is said once, and each text it cost.
    kel::espeak::SayTrouble(trouble, "Sembrel");
    // What the converter holds back belongs to this text, not the next one's
    // start; the next starts as from a new converter, as on the other routes.
    if (converter_ && !Passes()) {
        converted_.clear();
        if (!aborted_ && converter_->Drain(converted_)) Deliver();
        converter_->Restart();
    }
    return aborted_;
}

int CEspeakSynth::OnSynth(const short* samples, int count, void* context) {
    auto* self = static_cast<CEspeakSynth*>(context);
    if (!self || !self->site_) return 1;
    if (self->site_->GetActions() & SPVES_ABORT) {
        self->aborted_ = true;
        return 1;
    }
    if (samples && count > 0) self->WriteAudio(samples, static_cast<size_t>(count) * 2);
    return 0;
}

bool CEspeakSynth::Passes() const {
    return outputRate_ == static_cast<uint32_t>(espeakRate_) && outputChannels_ == 1;
}

void CEspeakSynth::WriteAudio(const int16_t* samples, size_t bytes) {
    if (!site_ || !samples || bytes < 2 || espeakRate_ <= 0) return;
    const size_t count = bytes / 2;
    if (Passes()) {
        if (SUCCEEDED(site_->Write(samples, static_cast<ULONG>(count * 2), nullptr))) written_ += count * 2;
        return;
    }
    converted_.clear();
    if (outputRate_ == static_cast<uint32_t>(espeakRate_)) {
        kel::audio::ShortToFloat(samples, count, converted_);
    } else if (!converter_ || !converter_->Process(samples, count, converted_)) {
        return; // only audio at the output rate can pass without one
    }
    Deliver();
}

void CEspeakSynth::Deliver() {
    if (!site_ || converted_.empty()) return;
    // eSpeak speaks in mono: every output channel gets the same samples.
    const size_t channels = outputChannels_;
    std::vector<int16_t> mono(converted_.size());
    kel::audio::FloatToShort(converted_.data(), converted_.size(), mono.data());
    samplesOut_.resize(mono.size() * channels);
    for (size_t i = 0; i < mono.size(); ++i) std::fill_n(samplesOut_.begin() + static_cast<std::ptrdiff_t>(i * channels), channels, mono[i]);
    if (SUCCEEDED(site_->Write(samplesOut_.data(), static_cast<ULONG>(samplesOut_.size() * 2), nullptr)))
        written_ += samplesOut_.size() * 2;
}
