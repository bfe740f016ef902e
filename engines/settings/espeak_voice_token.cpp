#include "engines/settings/espeak_voice_token.h"

#include "engines/sembrel/engine/sembrel_ids.h"

namespace kel::voices {

const kel::sapi::VoiceTokenInfo& EspeakVoiceToken() {
    static const kel::sapi::VoiceTokenInfo token {
        kEspeakTokenName,
        L"Kelmoro3 ESpeak",
        CLSID_BrovaTTSEngine,
        {// "Kelmoro3 ESpeak" in Persian
         {L"429", L"\u06A9\u0644\u0645\u0648\u0631\u0648"
                  L"3 \u0627\u06CC \u0627\u0633\u067E\u06CC\u06A9"},
         {L"409", L"Kelmoro3 ESpeak"},
         // The MBROLA database the engine falls back on when eSpeak's data is missing.
         {L"Voice", L"ir2"}},
        {{L"Name", L"VIzove3"},
         {L"Gender", L"Male"},
         {L"Age", L"Adult"},
         {L"Language", L"429"},
         {L"Vendor", L"Tesgrin"}}};
    return token;
}

} // namespace kel::voices
