#include "bench/speak-bench/bench_site.h"

namespace bench {

HRESULT BenchSite::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_ISpTTSEngineSite) {
        *object = static_cast<ISpTTSEngineSite*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT BenchSite::GetEventInterest(ULONGLONG* interest) {
    if (!interest) return E_POINTER;
    *interest = (1ull << SPEI_TTS_BOOKMARK) | (1ull << SPEI_WORD_BOUNDARY);
    return S_OK;
}

HRESULT BenchSite::Write(const void* data, ULONG bytes, ULONG* written) {
    if (!data && bytes) return E_POINTER;
    receiver_.Receive(data, bytes);
    if (written) *written = bytes;
    return S_OK;
}

HRESULT BenchSite::GetRate(LONG* rate) {
    if (!rate) return E_POINTER;
    *rate = 0;
    return S_OK;
}

HRESULT BenchSite::GetVolume(USHORT* volume) {
    if (!volume) return E_POINTER;
    *volume = 100;
    return S_OK;
}

HRESULT BenchSite::GetSkipInfo(int32_t* type, LONG* count) {
    if (!type || !count) return E_POINTER;
    *type = 0;
    *count = 0;
    return S_OK;
}

} // namespace bench
