#pragma once
// The SAPI 5 interfaces between a speech engine and its host: the engine's
// ISpTTSEngine and ISpObjectWithToken, the voice token it is given and the
// site it writes audio and events to.
#include "platform/sapi/com_types.h"
#include "platform/sapi/sapi_types.h"

class ISpObjectToken : public IUnknown {
public:
    // The token's id ("HKEY_LOCAL_MACHINE\...\Tokens\<name>"), task-allocated.
    virtual HRESULT GetId(wchar_t** id) = 0;
    // A string value of the token's key, task-allocated; a null or empty name
    // is the default value. SPERR_NOT_FOUND when there is no such value.
    virtual HRESULT GetStringValue(const wchar_t* name, wchar_t** value) = 0;

protected:
    ~ISpObjectToken() = default;
};

class ISpObjectWithToken : public IUnknown {
public:
    virtual HRESULT SetObjectToken(ISpObjectToken* token) = 0;
    virtual HRESULT GetObjectToken(ISpObjectToken** token) = 0;

protected:
    ~ISpObjectWithToken() = default;
};

class ISpTTSEngineSite : public IUnknown {
public:
    // Events may carry strings in lParam; the site copies them before it returns.
    virtual HRESULT AddEvents(const SPEVENT* events, ULONG count) = 0;
    virtual HRESULT GetEventInterest(ULONGLONG* interest) = 0;
    virtual DWORD GetActions() = 0;
    virtual HRESULT Write(const void* data, ULONG bytes, ULONG* written) = 0;
    virtual HRESULT GetRate(LONG* rate) = 0;
    virtual HRESULT GetVolume(USHORT* volume) = 0;
    virtual HRESULT GetSkipInfo(int32_t* type, LONG* count) = 0;
    virtual HRESULT CompleteSkip(LONG skipped) = 0;

protected:
    ~ISpTTSEngineSite() = default;
};

class ISpTTSEngine : public IUnknown {
public:
    virtual HRESULT Speak(DWORD speakFlags, REFGUID formatId, const WAVEFORMATEX* waveFormat,
                          const SPVTEXTFRAG* textFragments, ISpTTSEngineSite* site) = 0;
    virtual HRESULT GetOutputFormat(const GUID* targetFormatId, const WAVEFORMATEX* targetWaveFormat, GUID* formatId,
                                    WAVEFORMATEX** waveFormat) = 0;

protected:
    ~ISpTTSEngine() = default;
};

constexpr IID IID_ISpObjectToken {0x7E3A9C21, 0x4B1D, 0x4F0A, {0x9C, 0x2E, 0x11, 0x5D, 0x60, 0x7A, 0x3B, 0x20}};
constexpr IID IID_ISpObjectWithToken {0x7E3A9C21, 0x4B1D, 0x4F0A, {0x9C, 0x2E, 0x11, 0x5D, 0x60, 0x7A, 0x3B, 0x21}};
constexpr IID IID_ISpTTSEngineSite {0x7E3A9C21, 0x4B1D, 0x4F0A, {0x9C, 0x2E, 0x11, 0x5D, 0x60, 0x7A, 0x3B, 0x22}};
constexpr IID IID_ISpTTSEngine {0x7E3A9C21, 0x4B1D, 0x4F0A, {0x9C, 0x2E, 0x11, 0x5D, 0x60, 0x7A, 0x3B, 0x23}};

// SAPI's generic way an object keeps its token: an invalid pointer is refused
// (E_POINTER), a token already stored stays in place
// (SPERR_ALREADY_INITIALIZED); otherwise the token is stored with a reference.
HRESULT SpGenericSetObjectToken(ISpObjectToken* token, ISpObjectToken*& stored);
