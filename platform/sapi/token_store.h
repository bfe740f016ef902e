#pragma once
// A voice token written one key and one value at a time, so that the writer
// can stop at the first write that fails: the store under HKEY_LOCAL_MACHINE
// as an interface (the registry store, or a test's), and the writer over it.
#include <string>

#include "platform/sapi/voice_token.h"

namespace kel::sapi {

class TokenStore {
public:
    virtual ~TokenStore() = default;
    // HKLM\path opened for all access, or created when it is missing; null
    // when it can be neither.
    virtual HKEY OpenOrCreateHklmKey(const std::wstring& path) = 0;
    // One REG_SZ value, its closing null counted. A failed write closes the
    // key and answers false; otherwise the key stays open.
    virtual bool SetRegistryString(HKEY key, const std::wstring& name, const std::wstring& value) = 0;
    virtual void CloseKey(HKEY key) = 0;
};

// The registry store of platform/win.
class RegistryTokenStore final : public TokenStore {
public:
    HKEY OpenOrCreateHklmKey(const std::wstring& path) override;
    bool SetRegistryString(HKEY key, const std::wstring& name, const std::wstring& value) override;
    void CloseKey(HKEY key) override;
};

// Writes the token key's default value, "CLSID" and its further values, then
// its "Attributes" key's values, each in the order given. The first write
// that fails ends it: false. True when every write succeeded.
bool WriteVoiceTokenInOrder(TokenStore& store, const VoiceTokenInfo& token);

} // namespace kel::sapi
