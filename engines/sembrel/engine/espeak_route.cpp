// The eSpeak route: each analysed sentence becomes one text for the process's
// eSpeak synthesizer (Persian words as phonemes, English words as text), whose
// audio goes straight to the site. Letters to spell go first, by name. The
// route sends no events. An abort ends the request: the analysis stops at the
// sentence it came in.
#include "engines/sembrel/engine/engine_lock.h"
#include "engines/sembrel/engine/prepared_fragment.h"
#include "engines/sembrel/engine/shared_state.h"
#include "engines/sembrel/engine/speak_engine.h"
#include "engines/sembrel/espeak/espeak_sentence.h"

int32_t CSpeakEngine::SpeakWithEspeak(TextFragment* first, TextFragment* last) {
    std::lock_guard engineLock(sembrel::EngineLock());
    stop_ = false;
    sembrel::EspeakSentence sentence = sembrel::BuildEspeakSentence(first, last);
    if (CEspeakSynth* synth = sembrel::Shared().espeak) {
        synth->SetSite(site_);
        for (wchar_t letter : sentence.spelled) {
            if (stop_) break;
            if (synth->SpeakChar(letter)) stop_ = true;
        }
        if (!stop_ && !sentence.text.empty() && sentence.stateFragment &&
            synth->Speak(sentence.text, sembrel::Prepared(sentence.stateFragment).state))
            stop_ = true;
        synth->SetSite(nullptr);
    }
    TextFragment* list = first;
    dravik_.ClearWords(&list);
    events_.Clear();
    return stop_ ? 1 : 0;
}
