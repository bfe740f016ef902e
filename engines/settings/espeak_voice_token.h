#pragma once
// The SAPI voice token of the eSpeak voice, through which SAPI clients find
// it: the settings program writes it when the user has picked eSpeak's data,
// and the set-up writes it for the build tree. Both take it from here, so the
// two can never write different tokens.
#include "platform/sapi/voice_token.h"

namespace kel::voices {

// The token's key under the voice tokens key; its voices.ini section names it.
constexpr const wchar_t* kEspeakTokenName = L"Kelmoro3-ESpeak";

// The token: its display name, Sembrel's engine class, the values "429",
// "409" and "Voice", and its attributes, each in the order they are written.
const kel::sapi::VoiceTokenInfo& EspeakVoiceToken();

} // namespace kel::voices
