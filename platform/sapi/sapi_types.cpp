#include "platform/sapi/sapi_types.h"
#include "platform/sapi/sapi_interfaces.h"

HRESULT SpConvertStreamFormatEnum(SPSTREAMFORMAT format, GUID* formatId, WAVEFORMATEX** waveFormat) {
    if (!formatId || !waveFormat) return E_POINTER;
    *waveFormat = nullptr;
    DWORD rate = 0;
    switch (format) {
    case SPSF_8kHz16BitMono: rate = 8000; break;
    case SPSF_11kHz16BitMono: rate = 11025; break;
    case SPSF_16kHz16BitMono: rate = 16000; break;
    case SPSF_22kHz16BitMono: rate = 22050; break;
    case SPSF_44kHz16BitMono: rate = 44100; break;
    default: return E_INVALIDARG;
    }
    auto* wave = static_cast<WAVEFORMATEX*>(CoTaskMemAlloc(sizeof(WAVEFORMATEX)));
    if (!wave) return E_OUTOFMEMORY;
    *wave = WAVEFORMATEX {WAVE_FORMAT_PCM, 1, rate, rate * 2, 2, 16, 0};
    *formatId = SPDFID_WaveFormatEx;
    *waveFormat = wave;
    return S_OK;
}

HRESULT SpGenericSetObjectToken(ISpObjectToken* token, ISpObjectToken*& stored) {
    if (!token) return E_POINTER;
    if (stored) return SPERR_ALREADY_INITIALIZED;
    token->AddRef();
    stored = token;
    return S_OK;
}
