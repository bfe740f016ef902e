#include "engines/sembrel/espeak/espeak_synth.h"

#include <algorithm>
#include <cstdio>

#include "platform/espeak/runtime.h"
#include "platform/text/utf.h"
#include "platform/win/message_box.h"

namespace {

// Frames of output per chunk, for all channels together.
constexpr size_t kOutputSamples = 4410;

// What stands for the system's beep: the terminal bell.
void Beep() {
    std::fputc('\a', stderr);
    std::fflush(stderr);
}

} // namespace

CEspeakSynth::CEspeakSynth(std::wstring dataFolder, uint32_t outputRate, uint32_t outputChannels)
    : floatOut_(kOutputSamples), samplesOut_(kOutputSamples) {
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

    if (converter_) src_delete(converter_);
    int error = 0;
    converter_ = src_new(SRC_LINEAR, static_cast<int>(outputChannels_), &error);
    if (!converter_) MessageBoxW(nullptr, L"SRC error", nullptr, MB_OK | MB_ICONERROR);
}

void CEspeakSynth::Shutdown() {
    site_ = nullptr;
    if (converter_) src_delete(converter_);
    converter_ = nullptr;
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
    kel::espeak::SpeakResult result = kel::espeak::Runtime::Instance().Speak(request);
    if (result != kel::espeak::SpeakResult::Completed && result != kel::espeak::SpeakResult::Aborted)
        std::fprintf(stderr, "Sembrel: eSpeak did not speak the request (%d).\n", static_cast<int>(result));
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

void CEspeakSynth::WriteAudio(const int16_t* samples, size_t bytes) {
    if (!site_ || !samples || bytes < 2 || espeakRate_ <= 0) return;
    const size_t count = bytes / 2;
    if (outputRate_ == static_cast<uint32_t>(espeakRate_) && outputChannels_ == 1) {
        if (SUCCEEDED(site_->Write(samples, static_cast<ULONG>(count * 2), nullptr))) written_ += count * 2;
        return;
    }
    if (!converter_) return; // only audio at the output rate can pass without one

    // eSpeak speaks in mono: every output channel gets the same samples.
    const size_t channels = outputChannels_;
    floatIn_.resize(count * channels);
    for (size_t i = 0; i < count; ++i)
        std::fill_n(floatIn_.begin() + static_cast<std::ptrdiff_t>(i * channels), channels,
                    static_cast<float>(samples[i]) / 32768.0f);

    SRC_DATA data {};
    data.src_ratio = static_cast<double>(outputRate_) / static_cast<double>(espeakRate_);
    data.end_of_input = 0;
    size_t done = 0;
    while (done < count) {
        data.data_in = floatIn_.data() + done * channels;
        data.input_frames = static_cast<long>(count - done);
        data.data_out = floatOut_.data();
        data.output_frames = static_cast<long>(kOutputSamples / channels);
        data.input_frames_used = 0;
        data.output_frames_gen = 0;
        if (src_process(converter_, &data) != 0) return;
        done += static_cast<size_t>(data.input_frames_used);
        const size_t generated = static_cast<size_t>(data.output_frames_gen) * channels;
        if (generated == 0) {
            if (data.input_frames_used == 0) return;
            continue;
        }
        src_float_to_short_array(floatOut_.data(), samplesOut_.data(), static_cast<int>(generated));
        if (FAILED(site_->Write(samplesOut_.data(), static_cast<ULONG>(generated * 2), nullptr))) return;
        written_ += generated * 2;
    }
}
