#include "engines/sembrel/engine/espeak_route.h"

#include <mutex>

#include "engines/sembrel/engine/engine_lock.h"
#include "engines/sembrel/engine/prepared_fragment.h"
#include "engines/sembrel/engine/shared_state.h"
#include "engines/sembrel/engine/voice_parameters.h"
#include "engines/sembrel/engine/voice_state.h"
#include "engines/sembrel/espeak/espeak_sentence.h"

namespace sembrel {

void EspeakRoute::Start() {
    SharedState& shared = Shared();
    ++shared.espeakUsers;
    user_ = true;
    if (!shared.espeak)
        shared.espeak = new CEspeakSynth(voice_.settings.espeakDir, voice_.OutputRate(), voice_.OutputChannels());
}

void EspeakRoute::ReplaceSynthesizer() {
    SharedState& shared = Shared();
    // Every eSpeak voice's watcher sees the same change: the first one makes
    // the synthesizer again, and the others find its folder current.
    if (!shared.espeak || shared.espeak->DataFolder() == voice_.settings.espeakDir) return;
    shared.espeak->Shutdown();
    delete shared.espeak;
    shared.espeak = new CEspeakSynth(voice_.settings.espeakDir, voice_.OutputRate(), voice_.OutputChannels());
}

void EspeakRoute::Release() noexcept {
    if (!user_) return;
    SharedState& shared = Shared();
    user_ = false;
    if (--shared.espeakUsers == 0 && shared.espeak) {
        shared.espeak->Shutdown();
        delete shared.espeak;
        shared.espeak = nullptr;
    }
}

int32_t EspeakRoute::Speak(TextFragment* first, TextFragment* last) {
    std::lock_guard engineLock(EngineLock());
    voice_.stop = false;
    EspeakSentence sentence = BuildEspeakSentence(first, last);
    if (CEspeakSynth* synth = Shared().espeak) {
        synth->SetSite(voice_.site);
        for (wchar_t letter : sentence.spelled) {
            if (voice_.stop) break;
            if (synth->SpeakChar(letter)) voice_.stop = true;
        }
        if (!voice_.stop && !sentence.text.empty() && sentence.stateFragment &&
            synth->Speak(sentence.text, Prepared(sentence.stateFragment).state,
                         {parameters_.SapiVolume(), parameters_.SapiRate()}))
            voice_.stop = true;
        synth->SetSite(nullptr);
    }
    TextFragment* list = first;
    voice_.dravik.ClearWords(&list);
    return voice_.stop ? 1 : 0;
}

} // namespace sembrel
