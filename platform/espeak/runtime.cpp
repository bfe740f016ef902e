#include "platform/espeak/runtime.h"

#include <dlfcn.h>
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <cwchar>
#include <string>
#include <thread>
#include <vector>

#include "platform/espeak/data_folder.h"
#include "platform/espeak/speech_pieces.h"
#include "platform/text/utf.h"

namespace kel::espeak {
namespace {

// Length of eSpeak's internal audio buffer; each callback gets at most this much.
constexpr int kBufferMilliseconds = 100;

// The request being spoken, handed to eSpeak as user data and back to OnSynth.
struct ActiveRequest {
    const SpeakRequest* request = nullptr;
    bool aborted = false;
};

// The thread whose callback runs, if any: a call back into the runtime from
// there would deadlock on its lock. One at a time, since a callback runs
// under that lock. (No thread-local here: this library is loaded at run
// time, and its thread-local block would be made on each new thread.)
std::atomic<std::thread::id> g_callbackThread {};

bool InCallback() { return g_callbackThread.load() == std::this_thread::get_id(); }

// eSpeak's library, loaded at the first use: a process whose voices never
// speak through eSpeak does not load it. Never unloaded.
struct EspeakLibrary {
    decltype(&espeak_Initialize) Initialize = nullptr;
    decltype(&espeak_SetSynthCallback) SetSynthCallback = nullptr;
    decltype(&espeak_GetParameter) GetParameter = nullptr;
    decltype(&espeak_SetParameter) SetParameter = nullptr;
    decltype(&espeak_SetVoiceByName) SetVoiceByName = nullptr;
    decltype(&espeak_SetVoiceByProperties) SetVoiceByProperties = nullptr;
    decltype(&espeak_Synth) Synth = nullptr;
    decltype(&espeak_TextToPhonemes) TextToPhonemes = nullptr;
};

// The stand-in for eSpeak's audio library, from this layer's folder, unless
// the process already has the real one (a host that plays through it keeps
// it). Loaded first, it answers for the name eSpeak's library asks for.
void LoadSilentAudio() {
    if (dlopen("libpcaudio.so.0", RTLD_NOW | RTLD_NOLOAD)) return;
    Dl_info self {};
    if (!dladdr(reinterpret_cast<void*>(&LoadSilentAudio), &self) || !self.dli_fname) return;
    std::string path = self.dli_fname;
    const size_t slash = path.rfind('/');
    path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "libkel_silent_audio.so";
    dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL); // without it, eSpeak brings the real one
}

// Null, with the reason in error, when the library or one of its functions is missing.
const EspeakLibrary* LoadEspeakLibrary(std::wstring& error) {
    static EspeakLibrary library;
    static bool loaded = false;
    if (loaded) return &library;
    LoadSilentAudio();
    void* handle = nullptr;
    // Global, and its functions looked up as a linked library's would be:
    // a definition the process puts first (an interposer) still comes first.
    for (const char* name : {"libespeak-ng.so.1", "libespeak-ng.so"})
        if ((handle = dlopen(name, RTLD_NOW | RTLD_GLOBAL))) break;
    if (!handle) {
        const char* why = dlerror();
        error = L"eSpeak's library libespeak-ng.so.1 cannot be loaded: " + text::Utf8ToWide(why ? why : "not found");
        return nullptr;
    }
    bool complete = true;
    auto bind = [&](auto& function, const char* name) {
        void* symbol = dlsym(RTLD_DEFAULT, name);
        if (!symbol) symbol = dlsym(handle, name);
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(symbol);
        if (!function) {
            complete = false;
            error = L"eSpeak's library has no " + text::Utf8ToWide(name) + L".";
        }
    };
    bind(library.Initialize, "espeak_Initialize");
    bind(library.SetSynthCallback, "espeak_SetSynthCallback");
    bind(library.GetParameter, "espeak_GetParameter");
    bind(library.SetParameter, "espeak_SetParameter");
    bind(library.SetVoiceByName, "espeak_SetVoiceByName");
    bind(library.SetVoiceByProperties, "espeak_SetVoiceByProperties");
    bind(library.Synth, "espeak_Synth");
    bind(library.TextToPhonemes, "espeak_TextToPhonemes");
    if (!complete) return nullptr;
    loaded = true;
    return &library;
}

// The library once Initialise has loaded it; used under the runtime's lock.
const EspeakLibrary* g_espeak = nullptr;

int OnSynth(short* samples, int count, espeak_EVENT* events) {
    auto* active = events ? static_cast<ActiveRequest*>(events[0].user_data) : nullptr;
    if (!active) return 0;
    if (active->aborted) return 1;
    if (!samples || count <= 0) return 0;
    g_callbackThread.store(std::this_thread::get_id());
    int answer = active->request->callback(samples, count, active->request->context);
    g_callbackThread.store(std::thread::id());
    if (answer == 1) {
        active->aborted = true;
        return 1;
    }
    return 0;
}

// What eSpeak's phonemes of a text come to: their characters, and those of
// the longest word; the marks of a change of language ("(en)") do not count.
struct PhonemeCount {
    size_t total = 0;
    size_t longestWord = 0;
};

void CountPhonemes(const char* phonemes, PhonemeCount& count) {
    size_t word = 0;
    bool language = false;
    for (const char* c = phonemes; c && *c; ++c) {
        if (*c == '(') language = true;
        if (!language && *c != ' ' && *c != '\n') {
            ++count.total;
            count.longestWord = std::max(count.longestWord, ++word);
        } else if (!language) {
            word = 0;
        }
        if (*c == ')') language = false;
    }
}

// The request's pieces measured and spoken by eSpeak, under the runtime's
// lock with the request's voice selected.
class EspeakPieces : public PieceSynthesizer {
public:
    EspeakPieces(const EspeakLibrary& espeak, unsigned flags, ActiveRequest& active)
        : espeak_(espeak), flags_(flags), active_(active) {}

    size_t LongestWord(const std::wstring& text) override {
        Prime();
        PhonemeCount count;
        for (const void* at = text.c_str(); at;) {
            const char* phonemes = espeak_.TextToPhonemes(&at, espeakCHARS_WCHAR, 0);
            if (!phonemes) break;
            CountPhonemes(phonemes, count);
        }
        return count.longestWord;
    }

    Clause FirstClause(const wchar_t* text) override {
        Prime();
        const void* at = text;
        PhonemeCount count;
        CountPhonemes(espeak_.TextToPhonemes(&at, espeakCHARS_WCHAR, 0), count);
        return {at ? static_cast<size_t>(static_cast<const wchar_t*>(at) - text) : std::wcslen(text), count.total,
                count.longestWord};
    }

    bool Speak(const std::wstring& piece, bool endPause) override {
        answer_ = espeak_.Synth(piece.c_str(), (piece.size() + 1) * sizeof(wchar_t), 0, POS_CHARACTER, 0,
                                flags_ | (endPause ? espeakENDPAUSE : 0), nullptr, &active_);
        primed_ = true;
        return answer_ == EE_OK && !active_.aborted;
    }

    espeak_ERROR Answer() const { return answer_; }

private:
    // eSpeak reads phoneme input ("[[...]]") as its last request asked, its
    // measure too: an empty request with this one's flags comes first.
    void Prime() {
        if (primed_) return;
        espeak_.Synth(L"", sizeof(wchar_t), 0, POS_CHARACTER, 0, flags_, nullptr, nullptr);
        primed_ = true;
    }

    const EspeakLibrary& espeak_;
    const unsigned flags_;
    ActiveRequest& active_;
    bool primed_ = false;
    espeak_ERROR answer_ = EE_OK;
};

espeak_PARAMETER ToEspeak(Parameter which) {
    switch (which) {
    case Parameter::Rate: return espeakRATE;
    case Parameter::Volume: return espeakVOLUME;
    case Parameter::Pitch: return espeakPITCH;
    }
    return espeakRATE;
}

} // namespace

Runtime& Runtime::Instance() {
    // Never destroyed: eSpeak stays initialised until the process ends, and a
    // module's static destructor may still speak during shutdown.
    static Runtime* runtime = new Runtime();
    return *runtime;
}

InitialiseResult Runtime::Initialise(const std::wstring& dataFolder) { return Initialise(dataFolder, false); }

InitialiseResult Runtime::Prepare(const std::wstring& dataFolder, const std::string& voice) {
    InitialiseResult result = Initialise(dataFolder, true);
    if (!result.ok || voice.empty()) return result;
    std::lock_guard guard(lock_);
    SpeakRequest selection;
    selection.voice = voice;
    SelectVoice(selection);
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
    std::wstring error;
    if (!g_espeak && !(g_espeak = LoadEspeakLibrary(error))) return {false, error};
    // Never exit the host program when the data cannot be read.
    int rate = g_espeak->Initialize(AUDIO_OUTPUT_SYNCHRONOUS, kBufferMilliseconds,
                                    path.empty() ? nullptr : path.c_str(), espeakINITIALIZE_DONT_EXIT);
    currentVoice_.clear();
    if (rate <= 0) {
        initialised_ = false;
        sampleRate_ = 0;
        dataFolder_.clear();
        return {false,
                L"eSpeak could not start with the data in \"" + (path.empty() ? L"its own folder" : folder) + L"\"."};
    }
    g_espeak->SetSynthCallback(OnSynth);
    initialised_ = true;
    sampleRate_ = rate;
    dataFolder_ = folder;
    return {true, {}};
}

bool Runtime::LoadLibrary(std::wstring& error) {
    std::lock_guard guard(lock_);
    return g_espeak || (g_espeak = LoadEspeakLibrary(error));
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
    if (!g_espeak) {
        switch (which) {
        case Parameter::Rate: return espeakRATE_NORMAL;
        case Parameter::Volume: return 100;
        case Parameter::Pitch: return 50;
        }
    }
    return g_espeak->GetParameter(ToEspeak(which), 0);
}

bool Runtime::SelectVoice(const SpeakRequest& request) {
    std::string key = request.voice.empty() ? "lang:" + request.language : "name:" + request.voice;
    if (key == currentVoice_) return true;
    espeak_ERROR answer;
    if (!request.voice.empty()) {
        answer = g_espeak->SetVoiceByName(request.voice.c_str());
    } else {
        espeak_VOICE spec;
        std::memset(&spec, 0, sizeof spec);
        spec.languages = request.language.c_str();
        answer = g_espeak->SetVoiceByProperties(&spec);
    }
    if (answer != EE_OK) {
        currentVoice_.clear();
        return false;
    }
    currentVoice_ = key;
    return true;
}

SpeakResult Runtime::Speak(const SpeakRequest& request) {
    if (InCallback() || !request.callback || (request.voice.empty() && request.language.empty()))
        return SpeakResult::InvalidRequest;
    if (request.form == TextForm::Character && request.text.size() != 1) return SpeakResult::InvalidRequest;
    std::lock_guard guard(lock_);
    if (!initialised_) return SpeakResult::NotInitialised;
    if (!SelectVoice(request)) return SpeakResult::VoiceNotFound;
    const EspeakLibrary& espeak = *g_espeak;
    espeak.SetParameter(espeakRATE, request.rate.value_or(espeak.GetParameter(espeakRATE, 0)), 0);
    espeak.SetParameter(espeakVOLUME, request.volume.value_or(espeak.GetParameter(espeakVOLUME, 0)), 0);
    espeak.SetParameter(espeakPITCH, request.pitch.value_or(espeak.GetParameter(espeakPITCH, 0)), 0);

    ActiveRequest active {&request, false};
    espeak_ERROR answer;
    if (request.form == TextForm::Character) {
        std::string ssml = "<say-as interpret-as=\"tts:char\">&#" +
                           std::to_string(static_cast<unsigned long>(request.text[0])) + ";</say-as>";
        answer = espeak.Synth(ssml.c_str(), ssml.size() + 1, 0, POS_CHARACTER, 0, espeakSSML | espeakCHARS_AUTO,
                              nullptr, &active);
    } else {
        const bool phonemes = request.form == TextForm::Phonemes;
        EspeakPieces pieces(espeak, espeakCHARS_WCHAR | (phonemes ? espeakPHONEMES : 0), active);
        SpeakInPieces(request.text, phonemes, pieces);
        answer = pieces.Answer();
    }
    if (active.aborted) return SpeakResult::Aborted;
    return answer == EE_OK ? SpeakResult::Completed : SpeakResult::Failed;
}

} // namespace kel::espeak
