#pragma once
// The two machine-wide values that choose the voices' dialect and base speed,
// under HKLM\SOFTWARE\Microsoft\Speech\Voices\Tokens\Eloquence\Attributes.
// They are read afresh at every Speak, so a change takes effect at the next.
#include <cstdint>
#include <optional>

namespace omrat {

constexpr const wchar_t* kEloquenceAttributesKey =
    L"SOFTWARE\\Microsoft\\Speech\\Voices\\Tokens\\Eloquence\\Attributes";
constexpr const wchar_t* kSpeakLanguageValue = L"speaklanguage";
constexpr const wchar_t* kDefaultRateValue = L"defaultrate";

struct EloquenceRegistryValues {
    std::optional<int32_t> dialect;  // "speaklanguage"
    std::optional<int32_t> rateBase; // "defaultrate", only read when "speaklanguage" was
};

// Opens the key for reading only (a normal user may not open it for more).
// A value of any type counts when it is 4 bytes long; a missing key or value
// leaves its field empty.
EloquenceRegistryValues ReadEloquenceRegistry();

} // namespace omrat
