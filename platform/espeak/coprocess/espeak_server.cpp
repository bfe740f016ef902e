#include "platform/espeak/coprocess/espeak_server.h"

#include <cstring>
#include <string_view>

#include "platform/espeak/coprocess/phoneme_count.h"
#include "platform/espeak/coprocess/test_faults.h"

namespace kel::espeak {
namespace {

// Length of eSpeak's internal audio buffer; each block holds at most this much.
constexpr int kBufferMilliseconds = 100;

// The synthesis under way, handed to eSpeak as user data and back to OnSynth.
struct ActiveSynthesis {
    MessageStream* stream = nullptr;
    bool stopped = false;
};

} // namespace

void EspeakServer::Run() {
    espeak_ = LoadEspeakLibrary(loadError_);
    wire::Writer ready(wire::Kind::Ready);
    ready.Int(espeak_ ? 1 : 0).Text(loadError_);
    stream_.Write(ready);
    for (;;) {
        wire::Message message = stream_.Read();
        wire::Reader in(message.payload);
        switch (message.kind) {
        case wire::Kind::Initialise: Initialise(in); break;
        case wire::Kind::Setup: Setup(in); break;
        case wire::Kind::LongestWord: LongestWord(in); break;
        case wire::Kind::FirstClause: FirstClause(in); break;
        case wire::Kind::Synth: Synth(in, false); break;
        case wire::Kind::SynthSsml: Synth(in, true); break;
        default: break; // a stop that came after its synthesis ended
        }
    }
}

void EspeakServer::Answer(int64_t value, int64_t second) {
    wire::Writer answer(wire::Kind::Answer);
    answer.Int(value).Int(second);
    stream_.Write(answer);
}

void EspeakServer::Initialise(wire::Reader& in) {
    const std::string path = in.Text();
    wire::Writer started(wire::Kind::Started);
    if (!espeak_ || !in.Ok()) {
        started.Int(0).Int(0).Int(0).Int(0).Text(loadError_);
        stream_.Write(started);
        return;
    }
    // Never exit when the data cannot be read.
    const int rate = espeak_->Initialize(AUDIO_OUTPUT_SYNCHRONOUS, kBufferMilliseconds,
                                         path.empty() ? nullptr : path.c_str(), espeakINITIALIZE_DONT_EXIT);
    voice_.clear();
    lastFlags_ = -1;
    initialised_ = rate > 0;
    if (initialised_) espeak_->SetSynthCallback(OnSynth);
    started.Int(initialised_ ? rate : 0);
    for (espeak_PARAMETER which : {espeakRATE, espeakVOLUME, espeakPITCH})
        started.Int(initialised_ ? espeak_->GetParameter(which, 0) : 0);
    started.Text("");
    stream_.Write(started);
}

void EspeakServer::Setup(wire::Reader& in) {
    const std::string voice = in.Text();
    const int64_t rate = in.Int(), volume = in.Int(), pitch = in.Int();
    if (!in.Ok() || !initialised_) return Answer(0);
    if (!voice.empty() && voice != voice_) {
        espeak_ERROR answer;
        if (voice.rfind("name:", 0) == 0) {
            answer = espeak_->SetVoiceByName(voice.c_str() + 5);
        } else {
            espeak_VOICE spec;
            std::memset(&spec, 0, sizeof spec);
            const std::string language = voice.substr(voice.find(':') + 1);
            spec.languages = language.c_str();
            answer = espeak_->SetVoiceByProperties(&spec);
        }
        if (answer != EE_OK) {
            voice_.clear();
            return Answer(0);
        }
        voice_ = voice;
    }
    espeak_->SetParameter(espeakRATE, static_cast<int>(rate), 0);
    espeak_->SetParameter(espeakVOLUME, static_cast<int>(volume), 0);
    espeak_->SetParameter(espeakPITCH, static_cast<int>(pitch), 0);
    Answer(1);
}

void EspeakServer::ReadAs(unsigned flags) {
    if (lastFlags_ == static_cast<long>(flags)) return;
    espeak_->Synth(L"", sizeof(wchar_t), 0, POS_CHARACTER, 0, flags, nullptr, nullptr);
    lastFlags_ = flags;
}

void EspeakServer::LongestWord(wire::Reader& in) {
    const auto flags = static_cast<unsigned>(in.Int());
    const std::wstring text = in.Wide();
    if (!in.Ok() || !initialised_) return Answer(0);
    MaybeFail(text);
    ReadAs(flags);
    PhonemeCount count;
    for (const void* at = text.c_str(); at;) {
        const char* phonemes = espeak_->TextToPhonemes(&at, espeakCHARS_WCHAR, 0);
        if (!phonemes) break;
        CountPhonemes(phonemes, count);
    }
    Answer(static_cast<int64_t>(count.longestWord));
}

void EspeakServer::FirstClause(wire::Reader& in) {
    const auto flags = static_cast<unsigned>(in.Int());
    const std::wstring text = in.Wide();
    wire::Writer clause(wire::Kind::Clause);
    if (!in.Ok() || !initialised_) {
        clause.Int(static_cast<int64_t>(text.size())).Int(0).Int(0);
        return stream_.Write(clause);
    }
    ReadAs(flags);
    const void* at = text.c_str();
    PhonemeCount count;
    CountPhonemes(espeak_->TextToPhonemes(&at, espeakCHARS_WCHAR, 0), count);
    const size_t end = at ? static_cast<size_t>(static_cast<const wchar_t*>(at) - text.c_str()) : text.size();
    MaybeFail(text.substr(0, end)); // eSpeak read no further
    clause.Int(static_cast<int64_t>(end))
        .Int(static_cast<int64_t>(count.total))
        .Int(static_cast<int64_t>(count.longestWord));
    stream_.Write(clause);
}

void EspeakServer::Synth(wire::Reader& in, bool ssml) {
    ActiveSynthesis active {&stream_, false};
    espeak_ERROR answer = EE_INTERNAL_ERROR;
    if (ssml) {
        const std::string text = in.Text();
        if (in.Ok() && initialised_) {
            answer = espeak_->Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakSSML | espeakCHARS_AUTO,
                                    nullptr, &active);
            lastFlags_ = espeakSSML | espeakCHARS_AUTO;
        }
    } else {
        const auto flags = static_cast<unsigned>(in.Int());
        const bool endPause = in.Int() != 0;
        const std::wstring text = in.Wide();
        if (in.Ok() && initialised_) {
            MaybeFail(text);
            answer = espeak_->Synth(text.c_str(), (text.size() + 1) * sizeof(wchar_t), 0, POS_CHARACTER, 0,
                                    flags | (endPause ? espeakENDPAUSE : 0), nullptr, &active);
            lastFlags_ = flags;
        }
    }
    Answer(answer, active.stopped ? 1 : 0);
}

int EspeakServer::OnSynth(short* samples, int count, espeak_EVENT* events) {
    auto* active = events ? static_cast<ActiveSynthesis*>(events[0].user_data) : nullptr;
    if (!active) return 0;
    if (active->stopped) return 1;
    if (!samples || count <= 0) return 0;
    if (active->stream->StopAsked()) {
        active->stopped = true;
        return 1;
    }
    wire::Writer audio(wire::Kind::Audio);
    audio.Samples(samples, static_cast<size_t>(count));
    active->stream->Write(audio);
    return 0;
}

} // namespace kel::espeak
