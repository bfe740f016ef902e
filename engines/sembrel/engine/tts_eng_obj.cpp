#include "engines/sembrel/engine/tts_eng_obj.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <exception>
#include <new>
#include <string>

#include "engines/sembrel/engine/host_mode.h"
#include "platform/text/utf.h"
#include "platform/win/thread.h"

namespace {

// Frees a task-allocated string when the scope ends.
struct TaskString {
    wchar_t* text = nullptr;
    ~TaskString() { CoTaskMemFree(text); }
};

// Nothing may leave a COM method: what failed goes to the voice's debug log.
void LogFailure(CSpeakEngine* engine, const char* method, const char* what) {
    if (!engine) return;
    engine->Log().Write(std::string(method) + " failed: " + (what ? what : "an unknown failure") + "\r\n");
}

// The leading decimal number of a bookmark's name, 0 when it has none.
WPARAM LeadingNumber(const wchar_t* text) {
    WPARAM value = 0;
    for (; text && *text >= L'0' && *text <= L'9'; ++text) value = value * 10 + static_cast<WPARAM>(*text - L'0');
    return value;
}

} // namespace

namespace sembrel {

HRESULT CTTSEngObj::FinalConstruct() {
    lock_ = std::make_unique<kel::win::CriticalSection>();
    std::lock_guard lock(*lock_);
    engine_ = std::make_unique<CSpeakEngine>();
    engine_->SetObjectLock(lock_.get());
    site_ = nullptr;
    started_ = false;
    busy_ = false;
    speakingThread_ = 0;
    GUID formatId {};
    if (FAILED(SpConvertStreamFormatEnum(SPSF_22kHz16BitMono, &formatId, &format_))) return E_OUTOFMEMORY;
    return S_OK;
}

void CTTSEngObj::FinalRelease() {
    // The folder watcher may be waiting for the lock: it is stopped and joined
    // before the lock is taken, and before anything it uses goes away.
    if (engine_) engine_->StopFolderWatcher();
    {
        std::lock_guard lock(*lock_);
        if (speakingThread_ == GetCurrentThreadId()) {
            engine_->AbortEnglish();
            engine_->SetOwner(nullptr);
        }
        // The engine's destructor shuts it down; it never throws.
        engine_.reset();
        CoTaskMemFree(format_);
        format_ = nullptr;
        site_ = nullptr;
        started_ = false;
        if (token_) token_->Release();
        token_ = nullptr;
    }
    lock_.reset();
}

void* CTTSEngObj::InterfaceFor(REFIID iid) {
    if (iid == IID_IUnknown || iid == IID_ISpTTSEngine) return static_cast<ISpTTSEngine*>(this);
    if (iid == IID_ISpObjectWithToken) return static_cast<ISpObjectWithToken*>(this);
    return nullptr;
}

HRESULT CTTSEngObj::SetObjectToken(ISpObjectToken* token) {
    std::lock_guard lock(*lock_);
    try {
        SpGenericSetObjectToken(token, token_);
        if (!token) return S_FALSE;
        TaskString debugMode;
        if (SUCCEEDED(token->GetStringValue(L"DebugMode", &debugMode.text)) && debugMode.text &&
            std::wcscmp(debugMode.text, L"1") == 0)
            engine_->Log().Open(); // opened once per voice object, however often the token comes
        if (started_) {
            engine_->Log().Write("Set object token call again in same thread!\r\n");
            return S_OK;
        }
        engine_->SetHostMode(DecideHostMode());
        TaskString voice;
        if (FAILED(token->GetStringValue(L"Voice", &voice.text)) || !voice.text) {
            CoTaskMemFree(voice.text);
            voice.text = CoTaskMemStrDup(L"ir1");
            engine_->Log().Write("Bad voice db!\r\n");
        }
        wchar_t* id = nullptr;
        if (FAILED(token->GetId(&id))) {
            engine_->FailStart("the voice token gives no id");
            return S_FALSE;
        }
        if (!engine_->Init(format_, id, voice.text)) return S_FALSE;
        engine_->SetCallbacks(&CTTSEngObj::OnAudio, &CTTSEngObj::OnEnglishFragments);
        engine_->RegisterSentenceCallback();
        started_ = true;
        engine_->Log().Write(kel::text::WideToUtf8(engine_->Settings().enName) + " loaded correctly!\r\n");
        return S_OK;
    } catch (const std::exception& e) {
        // A start cut short (no memory, no thread) says why, as any other.
        if (engine_) engine_->FailStart(std::string("SetObjectToken failed: ") + e.what());
    } catch (...) {
        if (engine_) engine_->FailStart("SetObjectToken failed: an unknown failure");
    }
    return S_FALSE;
}

HRESULT CTTSEngObj::GetObjectToken(ISpObjectToken** token) {
    if (!token) return E_POINTER;
    std::lock_guard lock(*lock_);
    *token = token_;
    if (!token_) return S_FALSE;
    token_->AddRef();
    return S_OK;
}

HRESULT CTTSEngObj::Speak(DWORD, REFGUID, const WAVEFORMATEX*, const SPVTEXTFRAG* fragments, ISpTTSEngineSite* site) {
    if (!started_) return S_FALSE;
    if (busy_.exchange(true)) {
        engine_->Log().Write("ReEnter in same thread!\r\n");
        return S_FALSE;
    }
    speakingThread_ = GetCurrentThreadId();
    // Readability of the caller's memory cannot be probed here; null pointers are what can be refused.
    if (!site || !fragments) {
        busy_ = false;
        return S_OK;
    }
    std::lock_guard lock(*lock_);
    bool failed = false;
    bool outOfMemory = false;
    try {
        std::wstring head(fragments->pTextStart ? fragments->pTextStart : L"",
                          fragments->pTextStart ? std::min<size_t>(fragments->ulTextLen, 100) : 0);
        engine_->Log().Write(";" + kel::text::WideToUtf8(head) + "\r\n");
        site_ = site;
        engine_->SetOwner(this);
        engine_->RegisterSentenceCallback();
        engine_->SetOutputSite(site);
        if (!(site->GetActions() & SPVES_ABORT)) {
            USHORT volume = 100;
            LONG rate = 0;
            site->GetVolume(&volume);
            site->GetRate(&rate);
            engine_->SetSapiVolume(std::min<int32_t>(volume, 100));
            engine_->SetSapiRate(std::clamp<int32_t>(rate, -10, 10));
            engine_->SetSapiPitch(std::min<int32_t>(engine_->Settings().pitch / 5 - 10, 100));
            engine_->SpeakFragments(fragments);
            failed = engine_->RequestFailed();
            outOfMemory = engine_->RequestOutOfMemory();
        }
    } catch (const std::bad_alloc& e) {
        LogFailure(engine_.get(), "Speak", e.what());
        outOfMemory = true;
    } catch (const std::exception& e) {
        LogFailure(engine_.get(), "Speak", e.what());
    } catch (...) {
        LogFailure(engine_.get(), "Speak", nullptr);
    }
    busy_ = false;
    // A host must not take a request that lost part of its speech for one spoken.
    if (outOfMemory) return E_OUTOFMEMORY;
    return failed ? E_FAIL : S_OK;
}

HRESULT CTTSEngObj::GetOutputFormat(const GUID*, const WAVEFORMATEX*, GUID* formatId, WAVEFORMATEX** waveFormat) {
    if (!formatId || !waveFormat) return E_POINTER;
    auto* copy = static_cast<WAVEFORMATEX*>(CoTaskMemAlloc(sizeof(WAVEFORMATEX)));
    if (!copy) return E_OUTOFMEMORY;
    std::memcpy(copy, format_, sizeof(WAVEFORMATEX));
    *formatId = SPDFID_WaveFormatEx;
    *waveFormat = copy;
    return S_OK;
}

int32_t CTTSEngObj::OnAudio(const int16_t* samples, uint32_t count, EventNode* first, void* context) {
    auto* self = static_cast<CTTSEngObj*>(context);
    if (!self || !self->site_) return 1;
    ISpTTSEngineSite* site = self->site_;
    if (site->GetActions() & SPVES_ABORT) {
        if (self->engine_) self->engine_->Abort();
        return 1;
    }
    // The events go in batches of the array's size; none is left out.
    ULONG filled = 0;
    for (EventNode* node = first; node; node = node->next) {
        SPEVENT& e = self->events_[filled];
        e = SPEVENT {};
        e.ullAudioStreamOffset = static_cast<ULONGLONG>(std::max<int64_t>(node->audioOffset, 0));
        if (node->kind == EventNode::kWordBoundary) {
            e.eEventId = SPEI_WORD_BOUNDARY;
            e.elParamType = SPET_LPARAM_IS_UNDEFINED;
            e.wParam = static_cast<WPARAM>(node->length);
            e.lParam = node->sourcePosition;
        } else if (node->kind == EventNode::kBookmark) {
            e.eEventId = SPEI_TTS_BOOKMARK;
            e.elParamType = SPET_LPARAM_IS_STRING;
            e.wParam = LeadingNumber(node->text);
            e.lParam = reinterpret_cast<LPARAM>(node->text);
        } else {
            continue;
        }
        if (++filled == kMaxEventsPerBlock) {
            site->AddEvents(self->events_, filled);
            filled = 0;
        }
    }
    if (filled) site->AddEvents(self->events_, filled);
    if (count) site->Write(samples, count * 2, nullptr);
    return 0;
}

int32_t CTTSEngObj::OnEnglishFragments(EnglishItem* first, CSpeakEngine* engine) {
    if (engine) engine->SpeakEnglish(first);
    return 0;
}

} // namespace sembrel
