#pragma once
// SAPI voice tokens over the registry store. A token is the key
// HKLM\SOFTWARE\Microsoft\Speech\Voices\Tokens\<name>: its default value is
// the display name, "CLSID" names the engine class, other string values
// ("Voice", "DebugMode", ...) are read by the engine, and the subkey
// "Attributes" describes the voice (Name, Gender, Age, Language, Vendor).
// The token's id is "HKEY_LOCAL_MACHINE\" followed by that key's path, so its
// last part (after the last backslash) is the token's name.
#include <string>
#include <vector>

#include "platform/sapi/registry_values.h"
#include "platform/sapi/sapi_interfaces.h"

namespace kel::sapi {

constexpr const wchar_t* kVoiceTokensKey = L"SOFTWARE\\Microsoft\\Speech\\Voices\\Tokens";

struct VoiceTokenInfo {
    std::wstring name;        // key name, the last part of the token id
    std::wstring displayName; // default value
    CLSID clsid;
    StringValues values;     // further values of the token key
    StringValues attributes; // values of its Attributes subkey
};

// Writes (or overwrites) the token. S_OK, or HRESULT_FROM_WIN32 of the failure.
HRESULT RegisterVoiceToken(const VoiceTokenInfo& token);
HRESULT RemoveVoiceToken(const std::wstring& name);

// The attributes SAPI describes a voice by, in the order they are listed.
inline constexpr const wchar_t* kVoiceAttributes[] = {L"Name", L"Gender", L"Age", L"Language", L"Vendor"};

struct VoiceTokenEntry {
    std::wstring name; // key name
    std::wstring displayName;
    std::wstring attributeName; // Attributes\Name, may be empty
    StringValues attributes;    // those of kVoiceAttributes the token has, in that order
};
// Every registered voice token, ordered by key name.
std::vector<VoiceTokenEntry> ListVoiceTokens();

// The token whose key name or Attributes\Name equals `voice` (ASCII letters
// compared without regard to case). SPERR_NOT_FOUND when there is none;
// HRESULT_FROM_WIN32 of the registry's failure when the store cannot be read.
HRESULT OpenVoiceToken(const std::wstring& voice, ISpObjectToken** token);

// The engine class a token names ("CLSID" value). SPERR_NOT_FOUND when it is
// missing, E_INVALIDARG when it is not a class id.
HRESULT GetTokenClsid(ISpObjectToken* token, CLSID* clsid);

} // namespace kel::sapi
