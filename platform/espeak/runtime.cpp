#include "platform/espeak/runtime.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <thread>

#include "platform/espeak/data_folder.h"
#include "platform/espeak/passed_over.h"
#include "platform/espeak/speech_pieces.h"
#include "platform/text/utf.h"

namespace kel::espeak {
namespace {

// A co-process that gives no answer for this long is taken as hung: eSpeak
// answers in milliseconds, a busy machine's sanitizer build in a second.
// KELMORO_ESPEAK_HANG_MS sets another bound (for the tests of a hang).
int HangMs() {
    const char* value = std::getenv("KELMORO_ESPEAK_HANG_MS");
    const int parsed = value ? std::atoi(value) : 0;
    return parsed > 0 ? parsed : 10000;
}

// eSpeak reads no more than a clause at a time, and no clause of its comes
// near this many characters: a text is measured this far.
constexpr size_t kMeasuredChars = 8192;

// The thread whose callback runs, if any: a call back into the runtime from
// there would deadlock on its lock. One at a time, since a callback runs
// under that lock. (No thread-local here: this library is loaded at run
// time, and its thread-local block would be made on each new thread.)
std::atomic<std::thread::id> g_callbackThread {};

bool InCallback() { return g_callbackThread.load() == std::this_thread::get_id(); }

std::string ParametersKey(const std::string& voice, int rate, int volume, int pitch) {
    return voice + '\n' + std::to_string(rate) + ' ' + std::to_string(volume) + ' ' + std::to_string(pitch);
}

} // namespace

// One request spoken through the co-process, its measures and pieces each
// an exchange that a new co-process takes up when the one before ends.
class RemoteSpeech : public PieceSynthesizer {
public:
    RemoteSpeech(Runtime& runtime, const SpeakRequest& request, std::string voice, int rate, int volume, int pitch,
                 unsigned flags, SpeakTrouble& trouble)
        : runtime_(runtime), request_(request), voice_(std::move(voice)), rate_(rate), volume_(volume), pitch_(pitch),
          flags_(flags), trouble_(trouble) {}

    // The voice and parameters in force in the co-process; false when it
    // has not the voice (voiceMissing) or cannot run (failed).
    bool Setup() {
        const std::string key = ParametersKey(voice_, rate_, volume_, pitch_);
        if (runtime_.setup_ == key) return true;
        wire::Writer setup(wire::Kind::Setup);
        setup.Text(voice_).Int(rate_).Int(volume_).Int(pitch_);
        std::optional<wire::Message> answer;
        if (runtime_.channel_.Send(setup)) answer = runtime_.channel_.Receive(HangMs());
        if (!answer) {
            Lost();
            return false;
        }
        wire::Reader in(answer->payload);
        if (in.Int() != 1) {
            voiceMissing_ = true;
            runtime_.setup_.clear();
            return false;
        }
        runtime_.setup_ = key;
        return true;
    }

    size_t LongestWord(const std::wstring& text) override {
        int64_t longest = 0;
        Exchange([&] {
            wire::Writer ask(wire::Kind::LongestWord);
            ask.Int(flags_).Wide(text);
            std::optional<wire::Message> answer = Ask(ask);
            if (answer) longest = wire::Reader(answer->payload).Int();
            return answer.has_value();
        });
        // Unmeasured, a word is spoken as it is; a fault in it loses its piece.
        return static_cast<size_t>(std::max<int64_t>(longest, 0));
    }

    Clause FirstClause(const wchar_t* text) override {
        const std::wstring_view rest(text, wcsnlen(text, kMeasuredChars));
        Clause clause;
        const bool measured = Exchange([&] {
            wire::Writer ask(wire::Kind::FirstClause);
            ask.Int(flags_).Wide(rest);
            std::optional<wire::Message> answer = Ask(ask);
            if (!answer) return false;
            wire::Reader in(answer->payload);
            clause.end = static_cast<size_t>(std::clamp<int64_t>(in.Int(), 0, static_cast<int64_t>(rest.size())));
            clause.phonemes = static_cast<size_t>(std::max<int64_t>(in.Int(), 0));
            clause.longestWord = static_cast<size_t>(std::max<int64_t>(in.Int(), 0));
            return true;
        });
        if (!measured) {
            // Unmeasured, the clause is taken to end with its first word and
            // goes with the piece it falls in; a fault in it loses that piece.
            size_t end = 0;
            while (end < rest.size() && rest[end] != L' ') ++end;
            while (end < rest.size() && rest[end] == L' ') ++end;
            clause = {std::max<size_t>(end, 1), 0, 0};
        }
        return clause;
    }

    bool Speak(const std::wstring& piece, bool endPause) override {
        wire::Writer synth(wire::Kind::Synth);
        synth.Int(flags_).Int(endPause ? 1 : 0).Wide(piece);
        return SpeakPiece(synth, piece);
    }

    bool SpeakSsml(const std::string& ssml, const std::wstring& what) {
        wire::Writer synth(wire::Kind::SynthSsml);
        synth.Text(ssml);
        return SpeakPiece(synth, what);
    }

    bool Aborted() const { return aborted_; }
    bool Failed() const { return failed_; }
    bool VoiceMissing() const { return voiceMissing_; }
    int64_t Answer() const { return answer_; }

private:
    // The co-process ended: it is counted, and the next exchange starts a new one.
    void Lost() {
        trouble_.how = runtime_.channel_.Ended();
        runtime_.Ended();
    }

    std::optional<wire::Message> Ask(wire::Writer& question) {
        if (!runtime_.channel_.Send(question)) return std::nullopt;
        return runtime_.channel_.Receive(HangMs());
    }

    // Runs attempt with a co-process ready for it, once more with a new one
    // when the first ends under it. False when it could not be done.
    template <class Attempt>
    bool Exchange(Attempt attempt) {
        if (failed_ || aborted_) return false;
        for (int tries = 0; tries < 2; ++tries) {
            std::string why;
            if (!runtime_.Running(why)) {
                // One that cannot be run, or ends at its start twice, ends the request.
                if (!why.empty() || ++startEnds_ >= 2) failed_ = true;
                if (failed_) return false;
                continue;
            }
            startEnds_ = 0;
            if (!Setup()) {
                if (voiceMissing_) return false;
                continue;
            }
            if (attempt()) return true;
            Lost();
            if (tries == 0) ++trouble_.restarts;
        }
        return false;
    }

public:
    // The co-process ready for the request; false when it is not to be had
    // or has not the request's voice.
    bool Begin() {
        return Exchange([] { return true; });
    }

private:
    bool SpeakPiece(wire::Writer& synth, const std::wstring& what) {
        int64_t heard = 0; // samples of this piece delivered before its co-process ended
        const bool spoken = Exchange([&] {
            if (!runtime_.channel_.Send(synth)) return false;
            int64_t made = 0;
            for (;;) {
                std::optional<wire::Message> message = runtime_.channel_.Receive(HangMs());
                if (!message) return aborted_; // stopped: nothing of it is wanted any more
                if (message->kind == wire::Kind::Answer) {
                    wire::Reader in(message->payload);
                    answer_ = in.Int();
                    return true;
                }
                if (message->kind != wire::Kind::Audio) return false;
                wire::Reader in(message->payload);
                const std::string_view samples = in.Bytes();
                const auto count = static_cast<int64_t>(samples.size() / sizeof(short));
                // A new co-process says the piece again; what was heard is not said twice.
                const int64_t skip = std::clamp<int64_t>(heard - made, 0, count);
                made += count;
                // After a stop, what eSpeak made before it saw the stop goes nowhere.
                if (aborted_ || count <= skip) continue;
                g_callbackThread.store(std::this_thread::get_id());
                const int go = request_.callback(reinterpret_cast<const short*>(samples.data()) + skip,
                                                 static_cast<int>(count - skip), request_.context);
                g_callbackThread.store(std::thread::id());
                heard = made;
                if (go == 1) {
                    aborted_ = true;
                    wire::Writer stop(wire::Kind::Stop);
                    if (!runtime_.channel_.Send(stop)) return false;
                }
            }
        });
        if (!spoken && !failed_ && !aborted_) trouble_.lost.push_back(what);
        return !aborted_ && !failed_ && (!spoken || answer_ == EE_OK);
    }

    Runtime& runtime_;
    const SpeakRequest& request_;
    const std::string voice_;
    const int rate_, volume_, pitch_;
    const unsigned flags_;
    SpeakTrouble& trouble_;
    bool aborted_ = false;
    bool failed_ = false;
    bool voiceMissing_ = false;
    int startEnds_ = 0; // co-processes in a row that ended at their start
    int64_t answer_ = EE_OK;
};

void SayTrouble(const SpeakTrouble& trouble, const char* speaker) {
    if (trouble.restarts > 0 && trouble.lost.empty())
        std::fprintf(stderr, "%s: eSpeak's process ended in the middle of the speech (%s); a new one spoke the rest.\n",
                     speaker, trouble.how.c_str());
    for (const std::wstring& lost : trouble.lost) {
        constexpr size_t kShown = 60;
        std::wstring shown = lost.substr(0, kShown);
        std::replace_if(
            shown.begin(), shown.end(), [](wchar_t c) { return c < 0x20; }, L' ');
        std::fprintf(stderr, "%s: eSpeak's process ended twice on \"%s%s\" (%s); that text is not spoken.\n", speaker,
                     text::WideToUtf8(shown).c_str(), lost.size() > kShown ? "..." : "", trouble.how.c_str());
    }
}

Runtime& Runtime::Instance() {
    // Never destroyed: a module's static destructor may still speak during
    // shutdown. The co-process ends with the host: it reads the end of its input.
    static Runtime* runtime = new Runtime();
    return *runtime;
}

pid_t Runtime::CoprocessId() const {
    std::lock_guard guard(lock_);
    return channel_.Running() ? channel_.Pid() : 0;
}

void Runtime::Ended() {
    ++ends_;
    channel_.Stop();
    ready_ = false;
    setup_.clear();
}

bool Runtime::Running(std::string& error) {
    if (channel_.Running() && ready_) {
        if (channel_.Alive()) return true;
        Ended(); // between requests: the next one starts a new co-process
    }
    if (!channel_.Start(error)) return false;
    std::optional<wire::Message> ready = channel_.Receive(HangMs());
    if (!ready || ready->kind != wire::Kind::Ready) {
        Ended();
        return false;
    }
    wire::Reader in(ready->payload);
    const bool loaded = in.Int() == 1;
    const std::string why = in.Text();
    if (!loaded) {
        error = why;
        channel_.Stop();
        return false;
    }
    ready_ = true;
    setup_.clear();
    if (!initialised_) return true;
    int rate = 0;
    if (!SendInitialise(dataPath_, rate, error)) return false;
    if (rate != sampleRate_) {
        // The data changed under us: as good as not started.
        error = "eSpeak's data in \"" + dataPath_ + "\" gave another sample rate when it was started again.";
        channel_.Stop();
        ready_ = false;
        return false;
    }
    return true;
}

bool Runtime::SendInitialise(const std::string& path, int& rate, std::string& error) {
    wire::Writer initialise(wire::Kind::Initialise);
    initialise.Text(path);
    std::optional<wire::Message> started;
    if (channel_.Send(initialise)) started = channel_.Receive(HangMs());
    if (!started || started->kind != wire::Kind::Started) {
        Ended();
        return false;
    }
    wire::Reader in(started->payload);
    rate = static_cast<int>(in.Int());
    int defaults[3];
    for (int& d : defaults) d = static_cast<int>(in.Int());
    const std::string why = in.Text();
    setup_.clear();
    if (rate <= 0) {
        if (!why.empty()) error = why;
        return true;
    }
    std::copy(std::begin(defaults), std::end(defaults), defaults_);
    return true;
}

InitialiseResult Runtime::Initialise(const std::wstring& dataFolder) { return Initialise(dataFolder, false); }

InitialiseResult Runtime::Prepare(const std::wstring& dataFolder, const std::string& voice) {
    InitialiseResult result = Initialise(dataFolder, true);
    if (!result.ok || voice.empty()) return result;
    std::lock_guard guard(lock_);
    // The voice loads its dictionary now rather than at the first request.
    SpeakRequest selection;
    SpeakTrouble trouble;
    RemoteSpeech(*this, selection, "name:" + voice, defaults_[0], defaults_[1], defaults_[2], 0, trouble).Begin();
    return result;
}

InitialiseResult Runtime::Initialise(const std::wstring& dataFolder, bool keepCurrent) {
    if (InCallback()) return {false, L"eSpeak cannot be initialised from inside its own callback."};
    std::string path;
    if (!dataFolder.empty()) {
        espeak::DataFolder resolved = ResolveDataFolder(dataFolder);
        if (!resolved.valid) return {false, resolved.error};
        path = resolved.path;
    }
    std::lock_guard guard(lock_);
    std::wstring folder = text::Utf8ToWide(path);
    if (initialised_ && (keepCurrent || folder == dataFolder_)) return {true, {}};
    std::string error;
    for (int tries = 0; tries < 2; ++tries) {
        error.clear();
        if (!Running(error)) {
            if (!error.empty()) return {false, text::Utf8ToWide(error)};
            continue; // it ended at its start: once more
        }
        int rate = 0;
        ++initialisations_;
        if (!SendInitialise(path, rate, error)) continue;
        if (rate <= 0) {
            initialised_ = false;
            sampleRate_ = 0;
            dataFolder_.clear();
            dataPath_.clear();
            return {false, L"eSpeak could not start with the data in \"" + (path.empty() ? L"its own folder" : folder) +
                               L"\"."};
        }
        initialised_ = true;
        sampleRate_ = rate;
        dataFolder_ = folder;
        dataPath_ = path;
        return {true, {}};
    }
    return {false, L"eSpeak's process ended at its start (" + text::Utf8ToWide(channel_.Ended()) + L")."};
}

bool Runtime::LoadLibrary(std::wstring& error) {
    std::lock_guard guard(lock_);
    std::string why;
    if (channel_.Start(why)) return true;
    error = L"eSpeak's process cannot be started: " + text::Utf8ToWide(why);
    return false;
}

InitialiseResult Runtime::EnsureInitialised() {
    {
        std::lock_guard guard(lock_);
        if (initialised_) return {true, {}};
    }
    return Initialise({});
}

bool Runtime::IsInitialised() const {
    std::lock_guard guard(lock_);
    return initialised_;
}

int Runtime::SampleRate() const {
    std::lock_guard guard(lock_);
    return sampleRate_;
}

std::wstring Runtime::DataFolder() const {
    std::lock_guard guard(lock_);
    return dataFolder_;
}

int Runtime::DefaultParameter(Parameter which) const {
    std::lock_guard guard(lock_);
    switch (which) {
    case Parameter::Rate: return defaults_[0];
    case Parameter::Volume: return defaults_[1];
    case Parameter::Pitch: return defaults_[2];
    }
    return 0;
}

SpeakResult Runtime::Speak(const SpeakRequest& request, SpeakTrouble* trouble) {
    if (InCallback() || !request.callback || (request.voice.empty() && request.language.empty()))
        return SpeakResult::InvalidRequest;
    if (request.form == TextForm::Character && request.text.size() != 1) return SpeakResult::InvalidRequest;
    SpeakTrouble own;
    SpeakTrouble& said = trouble ? *trouble : own;
    SpeakResult result;
    {
        std::lock_guard guard(lock_);
        if (!initialised_) return SpeakResult::NotInitialised;
        const std::string voice = request.voice.empty() ? "lang:" + request.language : "name:" + request.voice;
        const bool phonemes = request.form == TextForm::Phonemes;
        const unsigned flags = request.form == TextForm::Character
                                   ? 0
                                   : espeakCHARS_WCHAR | (phonemes ? espeakPHONEMES : 0);
        RemoteSpeech speech(*this, request, voice, request.rate.value_or(defaults_[0]),
                            request.volume.value_or(defaults_[1]), request.pitch.value_or(defaults_[2]), flags, said);
        if (!speech.Begin()) return speech.VoiceMissing() ? SpeakResult::VoiceNotFound : SpeakResult::Failed;
        if (request.form == TextForm::Character) {
            const std::string ssml = "<say-as interpret-as=\"tts:char\">&#" +
                                     std::to_string(static_cast<unsigned long>(request.text[0])) + ";</say-as>";
            speech.SpeakSsml(ssml, request.text);
        } else {
            SpeakInPieces(WithoutPassedOver(request.text, phonemes), phonemes, speech);
        }
        if (speech.Aborted())
            result = SpeakResult::Aborted;
        else if (speech.Failed() || speech.VoiceMissing())
            result = speech.VoiceMissing() ? SpeakResult::VoiceNotFound : SpeakResult::Failed;
        else
            result = speech.Answer() == EE_OK ? SpeakResult::Completed : SpeakResult::Failed;
    }
    if (!trouble) SayTrouble(own, "eSpeak");
    return result;
}

} // namespace kel::espeak
