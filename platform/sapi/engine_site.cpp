#include "platform/sapi/engine_site.h"

namespace kel::sapi {

void CEngineSite::SetVolume(USHORT volume) {
    std::lock_guard lock(mutex_);
    volume_ = volume;
}

void CEngineSite::SetRate(LONG rate) {
    std::lock_guard lock(mutex_);
    rate_ = rate;
}

void CEngineSite::AbortAfterBytes(uint64_t bytes) {
    std::lock_guard lock(mutex_);
    abortAfterBytes_ = bytes;
}

void CEngineSite::AbortAfter(std::chrono::milliseconds delay) {
    std::lock_guard lock(mutex_);
    hasDeadline_ = true;
    deadline_ = std::chrono::steady_clock::now() + delay;
}

void CEngineSite::Abort() {
    std::lock_guard lock(mutex_);
    aborted_ = true;
}

void CEngineSite::SetAudioSink(AudioSink sink) {
    std::lock_guard lock(mutex_);
    audioSink_ = std::move(sink);
}

void CEngineSite::SetEventSink(EventSink sink) {
    std::lock_guard lock(mutex_);
    eventSink_ = std::move(sink);
}

bool CEngineSite::SinkFailed() const {
    std::lock_guard lock(mutex_);
    return sinkFailed_;
}

std::vector<uint8_t> CEngineSite::Audio() const {
    std::lock_guard lock(mutex_);
    return audio_;
}

std::vector<SiteEvent> CEngineSite::Events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

uint64_t CEngineSite::BytesWritten() const {
    std::lock_guard lock(mutex_);
    return bytesWritten_;
}

HRESULT CEngineSite::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_ISpTTSEngineSite) {
        *object = static_cast<ISpTTSEngineSite*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT CEngineSite::AddEvents(const SPEVENT* events, ULONG count) {
    if (!events && count) return E_POINTER;
    std::lock_guard lock(mutex_);
    for (ULONG i = 0; i < count; ++i) {
        const SPEVENT& e = events[i];
        SiteEvent copy {static_cast<SPEVENTENUM>(e.eEventId), e.ullAudioStreamOffset, e.wParam, e.lParam, {}};
        if (e.elParamType == SPET_LPARAM_IS_STRING) {
            if (e.lParam) copy.text = reinterpret_cast<const wchar_t*>(e.lParam);
            copy.lParam = 0;
        }
        if (!eventSink_) {
            events_.push_back(std::move(copy));
        } else if (sinkFailed_ || !eventSink_(copy)) {
            sinkFailed_ = true;
            return E_FAIL;
        }
    }
    return S_OK;
}

HRESULT CEngineSite::GetEventInterest(ULONGLONG* interest) {
    if (!interest) return E_POINTER;
    *interest = (1ull << SPEI_TTS_BOOKMARK) | (1ull << SPEI_WORD_BOUNDARY);
    return S_OK;
}

DWORD CEngineSite::GetActions() {
    std::lock_guard lock(mutex_);
    bool abort = aborted_ || sinkFailed_ || bytesWritten_ >= abortAfterBytes_ ||
                 (hasDeadline_ && std::chrono::steady_clock::now() >= deadline_);
    return abort ? SPVES_ABORT : SPVES_CONTINUE;
}

HRESULT CEngineSite::Write(const void* data, ULONG bytes, ULONG* written) {
    if (!data && bytes) return E_POINTER;
    std::lock_guard lock(mutex_);
    const auto* p = static_cast<const uint8_t*>(data);
    if (written) *written = 0;
    if (!audioSink_) {
        audio_.insert(audio_.end(), p, p + bytes);
    } else if (sinkFailed_ || !audioSink_(p, bytes)) {
        sinkFailed_ = true;
        return E_FAIL;
    }
    bytesWritten_ += bytes;
    if (written) *written = bytes;
    return S_OK;
}

HRESULT CEngineSite::GetRate(LONG* rate) {
    if (!rate) return E_POINTER;
    std::lock_guard lock(mutex_);
    *rate = rate_;
    return S_OK;
}

HRESULT CEngineSite::GetVolume(USHORT* volume) {
    if (!volume) return E_POINTER;
    std::lock_guard lock(mutex_);
    *volume = volume_;
    return S_OK;
}

HRESULT CEngineSite::GetSkipInfo(int32_t* type, LONG* count) {
    if (!type || !count) return E_POINTER;
    *type = 0;
    *count = 0;
    return S_OK;
}

HRESULT CEngineSite::CompleteSkip(LONG) { return S_OK; }

} // namespace kel::sapi
