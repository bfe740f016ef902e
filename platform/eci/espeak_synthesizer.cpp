#include "platform/eci/espeak_synthesizer.h"

#include "platform/eci/voice_mapping.h"
#include "platform/espeak/runtime.h"
#include "platform/text/format.h"
#include "platform/text/utf.h"

namespace kel::eci {
namespace {

int ToSink(const short* samples, int count, void* context) {
    return (*static_cast<const AudioSink*>(context))(samples, count) ? 0 : 1;
}

class EspeakSynthesizer : public Synthesizer {
public:
    explicit EspeakSynthesizer(std::string language) : language_(std::move(language)) {}

    int SampleRate() const override {
        // Whoever speaks first starts eSpeak; with no other user, with its own data.
        espeak::Runtime::Instance().EnsureInitialised();
        return espeak::Runtime::Instance().SampleRate();
    }

    // eSpeak speaks at about -19 dBFS at its default volume.
    double LevelGain() const override { return 1.15; }

    std::string Describe(const SpokenText& text) const override {
        return text::WideToUtf8(text::Format(L"espeak {} rate={} pitch={}", language_, EspeakRate(text.speed),
                                             EspeakPitch(text.pitchBaseline)));
    }

    SpeakOutcome Speak(const SpokenText& text, const AudioSink& sink, std::string& error) override {
        espeak::InitialiseResult started = espeak::Runtime::Instance().EnsureInitialised();
        if (!started.ok) {
            error = text::WideToUtf8(started.error);
            return SpeakOutcome::Failed;
        }
        espeak::SpeakRequest request;
        request.text = Latin1ToWide(text.latin1);
        request.form = espeak::TextForm::Plain;
        request.language = language_;
        request.rate = EspeakRate(text.speed);
        request.pitch = EspeakPitch(text.pitchBaseline);
        // Volume is applied to the samples, as for flite.
        request.callback = ToSink;
        request.context = const_cast<AudioSink*>(&sink);
        switch (espeak::Runtime::Instance().Speak(request)) {
        case espeak::SpeakResult::Completed: return SpeakOutcome::Done;
        case espeak::SpeakResult::Aborted: return SpeakOutcome::Stopped;
        case espeak::SpeakResult::NotInitialised: error = "eSpeak is not initialised"; break;
        case espeak::SpeakResult::VoiceNotFound: error = "eSpeak has no voice for " + language_; break;
        default: error = "eSpeak could not speak the text"; break;
        }
        return SpeakOutcome::Failed;
    }

private:
    std::string language_;
};

} // namespace

std::unique_ptr<Synthesizer> MakeEspeakSynthesizer(const std::string& language) {
    return std::make_unique<EspeakSynthesizer>(language);
}

} // namespace kel::eci
