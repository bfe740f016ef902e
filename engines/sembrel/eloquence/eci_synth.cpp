#include "engines/sembrel/eloquence/eci_synth.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "platform/text/latin_fold.h"
#include "platform/win/message_box.h"

namespace {

constexpr int kSampleRateParam = 5; // 1 selects 11,025 Hz, 2 22,050 Hz
constexpr int kEci11025 = 1;
constexpr int kEci22050 = 2;
constexpr int32_t kPresetVoices = 8;

struct DialectEntry {
    int32_t value;
    int32_t code;
};

constexpr DialectEntry kDialects[] = {
    {1, ECI_DIALECT_BRITISH_ENGLISH}, {2, ECI_DIALECT_CASTILIAN_SPANISH},    {3, ECI_DIALECT_LATIN_AMERICAN_SPANISH},
    {4, ECI_DIALECT_FRENCH},          {5, ECI_DIALECT_CANADIAN_FRENCH},      {6, ECI_DIALECT_GERMAN},
    {7, ECI_DIALECT_ITALIAN},         {8, ECI_DIALECT_BRAZILIAN_PORTUGUESE}, {9, ECI_DIALECT_FINNISH},
};

bool IsCapitalLetter(wchar_t c) { return c >= L'A' && c <= L'Z'; }

} // namespace

int32_t CEciSynth::DialectCode(int32_t value) {
    for (const DialectEntry& entry : kDialects)
        if (entry.value == value) return entry.code;
    return ECI_DIALECT_AMERICAN_ENGLISH;
}

CEciSynth::CEciSynth(int32_t voice, int32_t dialect, bool hostFlag) : limiter_(22050), hostFlag_(hostFlag) {
    // The converter is made when the first English audio needs one: a voice
    // that never meets English makes none, and at the usual output rate
    // Eloquence speaks at that rate itself.
    Create(voice, dialect);
}

CEciSynth::~CEciSynth() {
    site_ = nullptr;
    Close();
}

void CEciSynth::Create(int32_t voice, int32_t dialect) {
    instance_ = eciNew();
    if (!instance_) {
        MessageBoxW(nullptr, L"Can not create eci: ", nullptr, MB_OK);
        return;
    }
    eciSetParam(instance_, kSampleRateParam, kEci11025);
    eciRate_ = kEciRate;
    SetVoice(voice);
    eciRegisterCallback(instance_, &CEciSynth::OnEci, this);
    eciSetOutputBuffer(instance_, kBufferSamples, outputBuffer_);
    eciSetParam(instance_, ECI_PARAM_SYNTH_MODE, 0);
    eciSetParam(instance_, ECI_PARAM_DICTIONARY, 1);
    eciSetParam(instance_, ECI_PARAM_INPUT_TYPE, 0);
    SetDialect(dialect);
}

void CEciSynth::SetVoice(int32_t voice) {
    if (!instance_) return;
    // Voices 0 to 7 are Eloquence's presets 1 to 8; any other value (voices.ini
    // may hold any number) names none, and the voice stays as it was.
    if (voice >= 0 && voice < kPresetVoices) eciCopyVoice(instance_, voice + 1, ECI_ACTIVE_VOICE);
    basePitch_ = eciGetVoiceParam(instance_, ECI_ACTIVE_VOICE, ECI_VOICE_PITCH_BASELINE);
}

void CEciSynth::SetDialect(int32_t value) {
    if (!instance_) return;
    if (eciSetParam(instance_, ECI_PARAM_LANGUAGE_DIALECT, DialectCode(value)) == -1)
        MessageBoxW(nullptr, L"Could not change language\n", nullptr, MB_OK);
}

void CEciSynth::SetOutputFormat(uint32_t rate, uint32_t channels) {
    outputRate_ = rate;
    outputChannels_ = channels ? channels : 1;
}

void CEciSynth::Speak(const EnglishItem* first) {
    sampleTotal_ = 0;
    ISpTTSEngineSite* site = site_;
    if (!instance_ || !site || !first) return;
    stop_ = false;
    // At the output's 22,050 Hz Eloquence is asked for that rate, so its
    // synthesizer's audio is converted once, straight to it; at any other
    // output rate its 11,025 Hz is converted here.
    const int eciRate = outputRate_ == 22050 ? 22050 : kEciRate;
    if (eciRate != eciRate_ && eciSetParam(instance_, kSampleRateParam, eciRate == 22050 ? kEci22050 : kEci11025) != -1)
        eciRate_ = eciRate;
    sapiVolume_ = 100;
    sapiRate_ = 0;
    site->GetVolume(&sapiVolume_);
    site->GetRate(&sapiRate_);
    // A lone capital letter is said a little higher, as a screen reader's
    // spelling of capitals expects, unless the host marks capitals itself.
    const bool capital = !hostFlag_ && !first->next && first->length == 1 && first->text &&
                         IsCapitalLetter(first->text[0]);
    for (const EnglishItem* item = first; item; item = item->next) {
        const SPVSTATE& state = item->state;
        // The host's volume times the fragment's, as for the Persian words:
        // 0 of either is silence.
        const int64_t volume = std::min<int64_t>(sapiVolume_, 100) * std::min<int64_t>(state.Volume, 100) / 100;
        eciSetVoiceParam(instance_, ECI_ACTIVE_VOICE, ECI_VOICE_VOLUME, static_cast<int>(volume));
        int64_t rateSteps = int64_t {sapiRate_} + state.RateAdj;
        if (!hostFlag_) rateSteps /= 2;
        const double speed = std::trunc(rateBase_ + static_cast<double>(rateSteps) * 5.7);
        eciSetVoiceParam(instance_, ECI_ACTIVE_VOICE, ECI_VOICE_SPEED, static_cast<int>(std::clamp(speed, 1.0, 254.0)));
        int64_t pitchSteps = state.PitchAdj.MiddleAdj;
        if (pitchSteps == 0 && capital) pitchSteps = 1;
        const int64_t pitch = std::clamp<int64_t>(basePitch_ + 5 * pitchSteps, 1, 99);
        eciSetVoiceParam(instance_, ECI_ACTIVE_VOICE, ECI_VOICE_PITCH_BASELINE, static_cast<int>(pitch));
        if (state.eAction == SPVA_Speak || state.eAction == SPVA_SpellOut) AddText(*item);
    }
    if (eciSynthesize(instance_) != ECI_TRUE || eciSynchronize(instance_) != ECI_TRUE) FetchError();
    FinishAudio();
}

void CEciSynth::AddText(const EnglishItem& item) {
    const auto length = item.text ? static_cast<size_t>(std::max(item.length, 0)) : 0;
    // Eloquence reads Latin-1: another Latin letter is said as its base
    // letter; a combining mark, NUL, a control of Latin-1's upper half and
    // whatever has no Latin base (an emoji, a replaced invalid byte) are
    // left out, never cut to their low byte, which would be some other
    // letter. A blank keeps the text apart from the next item's.
    std::string text = kel::text::ToSpeakableLatin1(std::wstring_view(item.text ? item.text : L"", length));
    text += ' ';
    eciAddText(instance_, text.c_str());
}

void CEciSynth::Close() {
    if (!instance_) return;
    eciClearInput(instance_);
    eciDelete(instance_);
    instance_ = nullptr;
}

void CEciSynth::FetchError() {
    char message[ECI_ERROR_MESSAGE_SIZE] = {};
    eciErrorMessage(instance_, message);
}

int CEciSynth::OnEci(ECIHand, int message, long lParam, void* data) {
    auto* self = static_cast<CEciSynth*>(data);
    ISpTTSEngineSite* site = self ? self->site_.load() : nullptr;
    if (!self || self->stop_ || !site || (site->GetActions() & SPVES_ABORT)) return ECI_DATA_ABORT;
    if (message == ECI_MSG_WAVEFORM_BUFFER)
        self->WriteAudio(self->outputBuffer_, static_cast<int>(std::clamp<long>(lParam, 0, kBufferSamples)));
    return ECI_DATA_PROCESSED;
}

void CEciSynth::WriteAudio(const short* samples, int count) {
    if (count <= 0 || converterFailed_) return;
    converted_.clear();
    const uint32_t rate = outputRate_;
    if (static_cast<uint32_t>(eciRate_) == rate) {
        kel::audio::ShortToFloat(samples, static_cast<size_t>(count), converted_);
    } else {
        if (!converter_ || converter_->InputRate() != eciRate_ || converter_->OutputRate() != rate) {
            converter_ = kel::audio::Resampler::Make(eciRate_, rate);
            if (!converter_) {
                converterFailed_ = true;
                MessageBoxW(nullptr, L"SRC error", nullptr, MB_ICONERROR);
                return;
            }
        }
        if (!converter_->Process(samples, static_cast<size_t>(count), converted_)) return;
    }
    Deliver();
}

void CEciSynth::FinishAudio() {
    limiter_.Reset();
    if (!converter_) return;
    // The converter holds back the last few milliseconds of the run; they
    // belong to this request, not to the start of the next one.
    converted_.clear();
    if (!stop_ && converter_->Drain(converted_)) Deliver();
    // The next request starts as a new converter would: the same text gives the same samples.
    converter_->Restart();
}

void CEciSynth::Deliver() {
    ISpTTSEngineSite* site = site_;
    if (stop_ || !site || converted_.empty()) return;
    mono_.resize(converted_.size());
    limiter_.Apply(converted_.data(), converted_.size(), level_, mono_.data());
    const uint32_t channels = outputChannels_;
    sampleOut_.resize(mono_.size() * channels);
    for (size_t i = 0; i < mono_.size(); ++i)
        for (uint32_t c = 0; c < channels; ++c) sampleOut_[i * channels + c] = mono_[i];
    if (FAILED(site->Write(sampleOut_.data(), static_cast<ULONG>(sampleOut_.size() * 2), nullptr))) return;
    sampleTotal_ += static_cast<int64_t>(sampleOut_.size());
}
