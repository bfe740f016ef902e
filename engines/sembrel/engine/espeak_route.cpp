#include "engines/sembrel/engine/espeak_route.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "engines/sembrel/engine/engine_lock.h"
#include "engines/sembrel/engine/prepared_fragment.h"
#include "engines/sembrel/engine/shared_state.h"
#include "engines/sembrel/engine/voice_parameters.h"
#include "engines/sembrel/engine/voice_state.h"
#include "engines/sembrel/espeak/espeak_sentence.h"
#include "platform/sapi/silence.h"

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

namespace {

bool SameVoicing(const SPVSTATE& a, const SPVSTATE& b) {
    return a.Volume == b.Volume && a.RateAdj == b.RateAdj && a.PitchAdj.MiddleAdj == b.PitchAdj.MiddleAdj;
}

} // namespace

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
        // The text in parts cut at the bookmarks and silences, each after its
        // part, and where the volume, rate or pitch changes, so that each
        // part is spoken as its own fragment asks.
        const std::wstring& text = sentence.text;
        const auto& voicings = sentence.voicings;
        auto stateOf = [&](size_t i) -> const SPVSTATE& { return Prepared(voicings[i].fragment).state; };
        std::vector<size_t> changes; // where the voicing differs from the one before
        for (size_t i = 1; i < voicings.size(); ++i)
            if (!SameVoicing(stateOf(i - 1), stateOf(i))) changes.push_back(voicings[i].at);
        // The state of the text from a place on: the last fragment begun there or before.
        auto voicingAt = [&](size_t at) -> const SPVSTATE* {
            const SPVSTATE* state = voicings.empty() ? nullptr : &stateOf(0);
            for (size_t i = 1; i < voicings.size() && voicings[i].at <= at; ++i) state = &stateOf(i);
            return state;
        };
        const SapiRequestValues request {parameters_.SapiVolume(), parameters_.SapiRate()};
        size_t from = 0, mark = 0, change = 0;
        while (!voice_.stop) {
            while (change < changes.size() && changes[change] <= from) ++change;
            size_t to = text.size();
            if (mark < sentence.marks.size()) to = std::min(to, sentence.marks[mark].at);
            if (change < changes.size()) to = std::min(to, changes[change]);
            const SPVSTATE* state = voicingAt(from);
            if (to > from && state && synth->Speak(text.substr(from, to - from), *state, request)) {
                voice_.stop = true;
                break;
            }
            from = to;
            for (; mark < sentence.marks.size() && sentence.marks[mark].at <= from && !voice_.stop; ++mark) {
                TextFragment* fragment = sentence.marks[mark].fragment;
                PreparedFragment& prepared = Prepared(fragment);
                prepared.done = true;
                requestBytes_ += static_cast<int64_t>(synth->BytesWritten());
                synth->SetSite(voice_.site);
                const bool goOn = prepared.state.eAction == SPVA_Silence
                                      ? SpeakSilence(kel::sapi::SilenceMs(prepared.state))
                                      : SendBookmark(fragment->sourceOffset, fragment->length, fragment->text);
                if (!goOn) voice_.stop = true;
            }
            if (from >= text.size() && mark >= sentence.marks.size()) break;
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
    uint64_t left = kel::sapi::SilenceFrames(ms, voice_.OutputRate()) * channels;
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
