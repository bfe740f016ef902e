#pragma once
// The access string the braille program must hand to the install call. It is
// a setting of this library, the environment value KELMORO_TAVU_ACCESS; with
// no value set (or an empty one) no caller is let in.
namespace tavu {

constexpr const char* kAccessVariable = "KELMORO_TAVU_ACCESS";

// True when given equals the configured access string, compared byte for byte
// (case-sensitive). A null pointer never matches.
bool AccessGranted(const char* given);

} // namespace tavu
