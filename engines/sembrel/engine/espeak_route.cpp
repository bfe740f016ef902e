#include "engines/sembrel/engine/espeak_route.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "engines/sembrel/engine/engine_lock.h"
#include "engines/sembrel/engine/prepared_fragment.h"
#include "engines/sembrel/engine/shared_state.h"
#include "engines/sembrel/engine/silence.h"
#include "engines/sembrel/engine/voice_parameters.h"
#include "engines/sembrel/engine/voice_state.h"
#include "engines/sembrel/espeak/espeak_sentence.h"

namespace sembrel {

void EspeakRoute::Start() {
    if (user_) return;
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
        // The text in parts cut at the bookmarks, each bookmark after its part.
        size_t from = 0;
        for (size_t i = 0; i <= sentence.marks.size() && !voice_.stop; ++i) {
            const size_t to = i < sentence.marks.size() ? sentence.marks[i].at : sentence.text.size();
            if (to > from && sentence.stateFragment &&
                synth->Speak(sentence.text.substr(from, to - from), Prepared(sentence.stateFragment).state,
                             {parameters_.SapiVolume(), parameters_.SapiRate()}))
                voice_.stop = true;
            from = to;
            if (i == sentence.marks.size() || voice_.stop) break;
            TextFragment* mark = sentence.marks[i].fragment;
            PreparedFragment& prepared = Prepared(mark);
            prepared.done = true;
            requestBytes_ += static_cast<int64_t>(synth->BytesWritten());
            synth->SetSite(voice_.site);
            const bool goOn = prepared.state.eAction == SPVA_Silence
                                  ? SpeakSilence(SilenceMs(prepared.state))
                                  : SendBookmark(mark->sourceOffset, mark->length, mark->text);
            if (!goOn) voice_.stop = true;
        }
        requestBytes_ += static_cast<int64_t>(synth->BytesWritten());
        synth->SetSite(nullptr);
    }
    TextFragment* list = first;
    voice_.dravik.ClearWords(&list);
    return voice_.stop ? 1 : 0;
}

bool EspeakRoute::SpeakSilence(uint32_t ms) {
    if (!voice_.site) return true;
    const uint64_t channels = voice_.OutputChannels();
    uint64_t left = static_cast<uint64_t>(ms) * voice_.OutputRate() / 1000 * channels;
    const std::vector<int16_t> zeros(4096, 0);
    while (left > 0) {
        if (voice_.site->GetActions() & SPVES_ABORT) return false;
        const uint64_t n = std::min<uint64_t>(left, zeros.size());
        if (FAILED(voice_.site->Write(zeros.data(), static_cast<ULONG>(n * 2), nullptr))) return true;
        requestBytes_ += static_cast<int64_t>(n * 2);
        left -= n;
    }
    return true;
}

bool EspeakRoute::SendBookmark(int32_t sourceOffset, int32_t length, const wchar_t* text) {
    if (!audio_) return true;
    EventNode node;
    node.kind = EventNode::kBookmark;
    node.sourcePosition = sourceOffset;
    node.length = length;
    node.text = text;
    node.audioOffset = requestBytes_;
    return audio_(nullptr, 0, &node, owner_) == 0;
}

} // namespace sembrel
