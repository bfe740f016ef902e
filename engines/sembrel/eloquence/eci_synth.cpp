#include "engines/sembrel/eloquence/eci_synth.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/win/message_box.h"

namespace {

constexpr int kSampleRateParam = 5; // 1 selects 11,025 Hz
constexpr int kMaxOutputSamples = 4096;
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

CEciSynth::CEciSynth(int32_t voice, int32_t dialect, bool hostFlag)
    : hostFlag_(hostFlag), floatIn_(kBufferSamples + 1), floatOut_(kMaxOutputSamples), sampleOut_(kMaxOutputSamples) {
    int error = 0;
    converter_ = src_new(SRC_SINC_BEST_QUALITY, 1, &error);
    if (!converter_) MessageBoxW(nullptr, L"SRC error", nullptr, MB_ICONERROR);
    Create(voice, dialect);
}

CEciSynth::~CEciSynth() {
    site_ = nullptr;
    Close();
    if (converter_) src_delete(converter_);
}

void CEciSynth::Create(int32_t voice, int32_t dialect) {
    instance_ = eciNew();
    if (!instance_) {
        MessageBoxW(nullptr, L"Can not create eci: ", nullptr, MB_OK);
        return;
    }
    eciSetParam(instance_, kSampleRateParam, 1);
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
        const int64_t volume = std::min<int64_t>((int64_t {sapiVolume_} + state.Volume) / 2, 100);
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
    // The text, one byte a character (its low byte; 0 would end it, so 0x10),
    // and a blank that keeps it apart from the next item's text.
    std::unique_ptr<char[]> large;
    char* text = textBuffer_;
    if (length + 2 > sizeof textBuffer_) {
        large = std::make_unique<char[]>(length + 2);
        text = large.get();
    }
    for (size_t i = 0; i < length; ++i) {
        const auto low = static_cast<char>(static_cast<uint32_t>(item.text[i]) & 0xFF);
        text[i] = low == '\0' ? '\x10' : low;
    }
    text[length] = ' ';
    text[length + 1] = '\0';
    eciAddText(instance_, text);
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
    if (!converter_ || count <= 0) return;
    src_short_to_float_array(samples, floatIn_.data(), count);
    floatIn_[static_cast<size_t>(count)] = 0.0f;
    Resample(floatIn_.data(), count, false);
}

void CEciSynth::FinishAudio() {
    if (!converter_) return;
    // The converter holds back the last few milliseconds of the run; they
    // belong to this request, not to the start of the next one.
    if (!stop_) Resample(floatIn_.data(), 0, true);
    src_reset(converter_);
}

void CEciSynth::Resample(const float* input, long frames, bool endOfInput) {
    const uint32_t channels = outputChannels_;
    SRC_DATA pass {};
    pass.data_in = input;
    pass.input_frames = frames;
    pass.src_ratio = static_cast<double>(outputRate_) / kEciRate;
    pass.end_of_input = endOfInput ? 1 : 0;
    for (;;) {
        pass.data_out = floatOut_.data();
        pass.output_frames = kMaxOutputSamples / channels;
        pass.output_frames_gen = 0;
        pass.input_frames_used = 0;
        if (src_process(converter_, &pass) != 0 || pass.output_frames_gen == 0) return;
        const auto generated = static_cast<int>(pass.output_frames_gen);
        src_float_to_short_array(floatOut_.data(), sampleOut_.data(), generated);
        ISpTTSEngineSite* site = site_;
        if (stop_ || !site) return;
        if (FAILED(site->Write(sampleOut_.data(), static_cast<ULONG>(generated) * 2, nullptr))) return;
        sampleTotal_ += generated;
        pass.data_in += pass.input_frames_used;
        pass.input_frames -= pass.input_frames_used;
    }
}
