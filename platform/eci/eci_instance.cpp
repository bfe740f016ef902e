#include "platform/eci/eci_instance.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/eci/dialects.h"
#include "platform/eci/espeak_synthesizer.h"
#include "platform/eci/flite_synthesizer.h"
#include "platform/eci/voice_mapping.h"

namespace kel::eci {
namespace {

constexpr int kSampleRates[] = {8000, 11025, 22050};

// A text for the call log: in quotes, on one line, each byte as it came
// except control characters and the backslash, which are escaped (\x0a, \\).
std::string Quoted(const std::string& latin1) {
    std::string quoted = "\"";
    for (char c : latin1) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || byte == '\\') {
            const char* digits = "0123456789abcdef";
            quoted += byte == '\\' ? std::string("\\\\") : std::string("\\x") + digits[byte >> 4] + digits[byte & 15];
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

bool SameVoice(const SpokenText& a, const SpokenText& b) {
    return a.pitchBaseline == b.pitchBaseline && a.speed == b.speed && a.volume == b.volume && a.gender == b.gender;
}

} // namespace

Instance::Instance(int id, TestHooks hooks) : id_(id), hooks_(std::move(hooks)), log_(hooks_.callLogPath) {
    for (int preset = 1; preset <= ECI_PRESET_VOICES; ++preset) voices_[preset] = PresetVoice(preset);
    voices_[ECI_ACTIVE_VOICE] = PresetVoice(1);
    // American English, or the first installed dialect when a test limits them.
    for (const Dialect& dialect : AllDialects()) {
        if (hooks_.DialectInstalled(dialect.code)) {
            dialect_ = dialect.code;
            break;
        }
    }
}

Instance::~Instance() = default;

void Instance::Log(const std::string& line) const {
    if (log_.Enabled()) log_.Write(std::to_string(id_) + " " + line);
}

bool Instance::Fail(const std::string& message) {
    error_ = message;
    return false;
}

int Instance::SetParam(int parameter, int value) {
    std::lock_guard guard(lock_);
    int previous = -1;
    switch (parameter) {
    case ECI_PARAM_SYNTH_MODE: previous = std::exchange(synthMode_, value); break;
    case ECI_PARAM_INPUT_TYPE: previous = std::exchange(inputType_, value); break;
    case ECI_PARAM_DICTIONARY: previous = std::exchange(dictionary_, value); break;
    case ECI_PARAM_SAMPLE_RATE:
        if (value < 0 || value > 2) {
            Fail("Sample rate " + std::to_string(value) + " is not 0, 1 or 2.");
            break;
        }
        previous = std::exchange(sampleRate_, value);
        break;
    case ECI_PARAM_LANGUAGE_DIALECT:
        if (!FindDialect(value) || !hooks_.DialectInstalled(value)) {
            Fail("Dialect " + std::to_string(value) + " is not installed.");
            break;
        }
        previous = std::exchange(dialect_, value);
        break;
    default: Fail("Unknown parameter " + std::to_string(parameter) + "."); break;
    }
    Log("eciSetParam " + std::to_string(parameter) + " " + std::to_string(value) + " = " + std::to_string(previous));
    return previous;
}

int Instance::GetParam(int parameter) {
    std::lock_guard guard(lock_);
    switch (parameter) {
    case ECI_PARAM_SYNTH_MODE: return synthMode_;
    case ECI_PARAM_INPUT_TYPE: return inputType_;
    case ECI_PARAM_DICTIONARY: return dictionary_;
    case ECI_PARAM_SAMPLE_RATE: return sampleRate_;
    case ECI_PARAM_LANGUAGE_DIALECT: return dialect_;
    default: Fail("Unknown parameter " + std::to_string(parameter) + "."); return -1;
    }
}

bool Instance::CopyVoice(int from, int to) {
    std::lock_guard guard(lock_);
    bool ok = from >= 0 && from <= ECI_PRESET_VOICES && to >= 0 && to <= ECI_PRESET_VOICES;
    if (ok)
        voices_[to] = voices_[from];
    else
        Fail("Voice " + std::to_string(ok ? to : from) + " does not exist.");
    Log("eciCopyVoice " + std::to_string(from) + " " + std::to_string(to) + " = " + (ok ? "1" : "0"));
    return ok;
}

int Instance::SetVoiceParam(int voice, int parameter, int value) {
    std::lock_guard guard(lock_);
    int previous = -1;
    if (voice < 0 || voice > ECI_PRESET_VOICES || parameter < 0 || parameter >= kVoiceParamCount) {
        Fail("Voice " + std::to_string(voice) + " has no parameter " + std::to_string(parameter) + ".");
    } else {
        ParamRange range = VoiceParamRange(parameter);
        previous = std::exchange(voices_[voice][parameter], std::clamp(value, range.lowest, range.highest));
    }
    Log("eciSetVoiceParam " + std::to_string(voice) + " " + std::to_string(parameter) + " " + std::to_string(value) +
        " = " + std::to_string(previous));
    return previous;
}

int Instance::GetVoiceParam(int voice, int parameter) {
    std::lock_guard guard(lock_);
    if (voice < 0 || voice > ECI_PRESET_VOICES || parameter < 0 || parameter >= kVoiceParamCount) {
        Fail("Voice " + std::to_string(voice) + " has no parameter " + std::to_string(parameter) + ".");
        Log("eciGetVoiceParam " + std::to_string(voice) + " " + std::to_string(parameter) + " = -1");
        return -1;
    }
    Log("eciGetVoiceParam " + std::to_string(voice) + " " + std::to_string(parameter) + " = " +
        std::to_string(voices_[voice][parameter]));
    return voices_[voice][parameter];
}

void Instance::RegisterCallback(ECIHand hand, ECICallback callback, void* data) {
    std::lock_guard guard(lock_);
    client_.hand = hand;
    client_.callback = callback;
    client_.data = data;
    Log(callback ? "eciRegisterCallback" : "eciRegisterCallback null");
}

bool Instance::SetOutputBuffer(int size, short* buffer) {
    std::lock_guard guard(lock_);
    Log("eciSetOutputBuffer " + std::to_string(size) + (buffer ? "" : " null"));
    if (size <= 0 || !buffer) return Fail("The output buffer needs a size above 0 and an address.");
    client_.buffer = buffer;
    client_.size = size;
    return true;
}

bool Instance::AddText(const char* text) {
    std::lock_guard guard(lock_);
    if (!text) return Fail("No text.");
    const VoiceParams& active = voices_[ECI_ACTIVE_VOICE];
    SpokenText spoken {text, active[ECI_VOICE_PITCH_BASELINE], active[ECI_VOICE_SPEED], active[ECI_VOICE_VOLUME],
                       active[ECI_VOICE_GENDER]};
    Log("eciAddText " + Quoted(spoken.latin1) + " pitch=" + std::to_string(spoken.pitchBaseline) +
        " speed=" + std::to_string(spoken.speed) + " volume=" + std::to_string(spoken.volume));
    // Text added with the same voice settings is spoken as one run.
    if (!input_.empty() && !input_.back().isMark && SameVoice(input_.back().spoken, spoken)) {
        input_.back().spoken.latin1 += spoken.latin1;
        return true;
    }
    Item item;
    item.spoken = std::move(spoken);
    input_.push_back(std::move(item));
    return true;
}

bool Instance::InsertIndex(int index) {
    std::lock_guard guard(lock_);
    Log("eciInsertIndex " + std::to_string(index));
    Item item;
    item.isMark = true;
    item.index = index;
    input_.push_back(std::move(item));
    return true;
}

bool Instance::Synthesize() {
    std::lock_guard guard(lock_);
    Log("eciSynthesize");
    std::move(input_.begin(), input_.end(), std::back_inserter(toSpeak_));
    input_.clear();
    return true;
}

bool Instance::ClearInput() {
    std::lock_guard guard(lock_);
    Log("eciClearInput");
    input_.clear();
    toSpeak_.clear();
    return true;
}

std::string Instance::ErrorMessage() {
    std::lock_guard guard(lock_);
    return error_;
}

int Instance::OutputRate() const { return kSampleRates[sampleRate_]; }

Synthesizer* Instance::SynthesizerFor(int gender, std::string& error) {
    const Dialect* dialect = FindDialect(dialect_);
    if (!dialect) {
        error = "No dialect is installed.";
        return nullptr;
    }
    const std::string voice = gender == 1 && dialect->femaleVoice ? dialect->femaleVoice : dialect->voice;
    if (synthesizer_ && synthesizerDialect_ == dialect_ && synthesizerVoice_ == voice) return synthesizer_.get();
    synthesizer_.reset();
    synthesizer_ = dialect->backend == Backend::Flite ? MakeFliteSynthesizer(voice) : MakeEspeakSynthesizer(voice);
    if (!synthesizer_) {
        error = "flite has no voice " + voice + ".";
        return nullptr;
    }
    synthesizerDialect_ = dialect_;
    synthesizerVoice_ = voice;
    return synthesizer_.get();
}

bool Instance::Synchronize() {
    std::lock_guard guard(lock_);
    Log("eciSynchronize");
    std::vector<Item> items = std::move(toSpeak_);
    toSpeak_.clear();
    AudioOutput output(client_, OutputRate(), converter_, [this] { return deleted_.load(); });
    bool ok = true;
    for (Item& item : items) {
        if (output.Stopped()) break;
        if (item.isMark) {
            output.Index(item.index);
            continue;
        }
        const SpokenText& spoken = item.spoken;
        std::string error;
        Synthesizer* synthesizer = SynthesizerFor(spoken.gender, error);
        if (!synthesizer) {
            ok = Fail(error);
            break;
        }
        if (!output.StartRun(synthesizer->SampleRate(), Gain(spoken.volume) * synthesizer->LevelGain(),
                             synthesizer->BandRate())) {
            ok = Fail("The synthesizer's audio cannot be converted to the output rate.");
            break;
        }
        SpeakOutcome outcome = SpeakOutcome::Done;
        SpokenText piece = spoken;
        std::vector<std::string> utterances = synthesizer->Utterances(spoken.latin1);
        for (size_t i = 0; i < utterances.size(); ++i) {
            piece.latin1 = std::move(utterances[i]);
            piece.opensRun = i == 0;
            piece.closesRun = i + 1 == utterances.size();
            Log("speak " + synthesizer->Describe(piece) + " volume=" + std::to_string(piece.volume) +
                " output=" + std::to_string(OutputRate()) + " " + Quoted(piece.latin1));
            outcome = synthesizer->Speak(
                piece, [&output](const short* samples, int count) { return output.Write(samples, count); }, error);
            if (outcome != SpeakOutcome::Done) break;
        }
        if (outcome == SpeakOutcome::Failed) {
            ok = Fail(error);
            break;
        }
        output.EndRun();
    }
    output.Flush();
    return ok;
}

void Instance::WaitIdle() { std::lock_guard guard(lock_); }

} // namespace kel::eci
