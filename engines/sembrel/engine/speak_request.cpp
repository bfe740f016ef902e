// One request: its fragments are prepared, handed to the analysis once, and
// every sentence the analysis calls back with goes to the voice's route.
#include <exception>
#include <mutex>
#include <new>

#include "engines/sembrel/engine/engine_lock.h"
#include "engines/sembrel/engine/prepared_fragment.h"
#include "engines/sembrel/engine/shared_state.h"
#include "engines/sembrel/engine/speak_engine.h"
#include "platform/sapi/silence.h"

namespace {

// The line the debug log has always had for a failed analysis or sentence,
// and what failed when it is known.
void LogFailure(sembrel::CDebugLog& log, const char* what) {
    log.Write("BOOOMB @ proccess text!\r\n");
    if (what) log.Write(std::string(what) + "\r\n");
}

} // namespace

void CSpeakEngine::SpeakFragments(const SPVTEXTFRAG* first) {
    if (!first) return;
    std::lock_guard engineLock(sembrel::EngineLock());
    voice_.stop = false;
    voice_.requestFailed = false;
    voice_.requestOutOfMemory = false;
    mbrola_.StartRequest();
    if (voice_.espeakMode) TakeEspeak();
    espeak_.StartRequest();

    const sembrel::RequestScan scan = sembrel::FragmentPreparation::Scan(first);
    if (scan.speakable == 0) {
        // Nothing to say, but a client may wait for its bookmarks.
        for (const SPVTEXTFRAG* f = first; f && !voice_.stop; f = f->pNext) {
            if (f->State.eAction == SPVA_Bookmark) {
                const std::wstring name(f->pTextStart ? f->pTextStart : L"", f->pTextStart ? f->ulTextLen : 0);
                SendBookmark(static_cast<int32_t>(f->ulTextSrcOffset), static_cast<int32_t>(name.size()), name.c_str());
            }
            if (f->State.eAction == SPVA_Silence) SpeakSilence(kel::sapi::SilenceMs(f->State));
        }
        return;
    }
    // Another voice of the process may have spoken since this one's request
    // came in: the analysis calls back the voice that speaks now, with its
    // own prosody, and MBROLA has its database open.
    voice_.dravik.RegisterCallback(&CSpeakEngine::OnSentence, this);
    if (!SelectVoice()) return;

    TextFragment* head = preparation_.Prepare(first, scan, voice_.settings.doReversing, voice_.hostMode);
    if (!head) {
        voice_.FailRequestForMemory("the text could not be prepared for reading");
        return;
    }
    ProcessText(head);
    // Bookmarks and silences in no sentence the analysis called back with
    // (after the last word, or among fragments with nothing to say) come at the end.
    for (TextFragment* f = head; f && !voice_.stop; f = f->next) {
        sembrel::PreparedFragment& p = sembrel::Prepared(f);
        if (p.done) continue;
        if (p.state.eAction == SPVA_Bookmark) SendBookmark(f->sourceOffset, f->length, f->text);
        if (p.state.eAction == SPVA_Silence) SpeakSilence(kel::sapi::SilenceMs(p.state));
    }
    sembrel::FragmentPreparation::Free(head);
    mbrola_.EndRequest();
}

void CSpeakEngine::SpeakSilence(uint32_t ms) {
    if (voice_.AbortRequested()) {
        voice_.stop = true;
        return;
    }
    const bool goOn = voice_.espeakMode ? espeak_.SpeakSilence(ms) : mbrola_.SpeakSilence(ms);
    if (!goOn) voice_.stop = true;
}

void CSpeakEngine::SendBookmark(int32_t sourceOffset, int32_t length, const wchar_t* text) {
    if (voice_.AbortRequested()) {
        voice_.stop = true;
        return;
    }
    const bool goOn = voice_.espeakMode ? espeak_.SendBookmark(sourceOffset, length, text)
                                        : mbrola_.SendBookmark(sourceOffset, length, text);
    if (!goOn) voice_.stop = true;
}

bool CSpeakEngine::SelectVoice() {
    std::lock_guard engineLock(sembrel::EngineLock());
    sembrel::SharedState& shared = sembrel::Shared();
    const int32_t voiceIndex = voice_.VoiceIndex();
    if (voice_.dravik.Handle() && shared.analysisVoiceIndex != voiceIndex) {
        voice_.dravik.SetOptions(DRAVIK_OPTION_VOICE_INDEX, voiceIndex);
        shared.analysisVoiceIndex = voiceIndex;
    }
    return mbrola_.SelectDatabase();
}

void CSpeakEngine::ProcessText(TextFragment* first) {
    if (voice_.dravik.Handle()) {
        try {
            TextFragment* list = first;
            if (!voice_.dravik.VeskWords(&list))
                voice_.FailRequestForMemory("part of the text could not be read, and was not spoken");
        } catch (const std::exception& e) {
            LogFailure(voice_.log, e.what());
        } catch (...) {
            LogFailure(voice_.log, nullptr);
        }
    }
    mbrola_.ClearEvents();
    TextFragment* list = first;
    voice_.dravik.ClearWords(&list);
}

int32_t CSpeakEngine::OnSentence(CTextAnalyzer*, TextFragment* first, TextFragment* last, void* context) {
    auto* engine = static_cast<CSpeakEngine*>(context);
    if (!engine) return 1;
    sembrel::VoiceState& voice = engine->voice_;
    try {
        // An abort that came while no audio went out ends the request here.
        if (voice.AbortRequested()) {
            voice.stop = true;
            return 1;
        }
        sembrel::FragmentPreparation::MapWordsToSource(first, last);
        if (voice.espeakMode) return engine->espeak_.Speak(first, last);
        return engine->mbrola_.Speak(first, last);
    } catch (const std::bad_alloc&) {
        voice.FailRequestForMemory("a sentence could not be spoken");
    } catch (const std::exception& e) {
        LogFailure(voice.log, e.what());
    } catch (...) {
        LogFailure(voice.log, nullptr);
    }
    voice.stop = true;
    return 1;
}
