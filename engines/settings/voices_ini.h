#pragma once
// Where voices.ini lies, and the names, defaults and field sizes its readers
// and writer share.
#include <string>

#include "platform/win/win_types.h"

namespace kel::ini {

// The per-user folder followed by "voices.ini"; empty when there is no
// per-user folder (every read then gives its default).
std::wstring VoicesIniPath();

// "voice0" to "voice11"; no other voice section is ever looked at.
constexpr int kVoiceSections = 12;
std::wstring VoiceSectionName(int number);

constexpr DWORD kTokenIdChars = 128;   // "token-id", with its closing null
constexpr DWORD kNameChars = 128;      // "en-name"
constexpr DWORD kEspeakDirChars = 260; // "espeakdir"

namespace key {
constexpr const wchar_t* kGeneral = L"general";
constexpr const wchar_t* kLangId = L"lang_id";
constexpr const wchar_t* kJawsWarning = L"jaws-warning";
constexpr const wchar_t* kDigits = L"digits";
constexpr const wchar_t* kPuncs = L"puncs";
constexpr const wchar_t* kPunctuationsRead[3] = {L"punctuationsread1", L"punctuationsread2", L"punctuationsread3"};
constexpr const wchar_t* kTemplates = L"templates";
constexpr const wchar_t* kTemplateActive = L"templateactive";
constexpr const wchar_t* kDiacritics = L"diacritics";
constexpr const wchar_t* kLoadAmiyane = L"loadamiyane";
constexpr const wchar_t* kLoadArabic = L"loadarabic";
constexpr const wchar_t* kForeignLanguage = L"foreignlanguage";
constexpr const wchar_t* kSystemMode = L"systemmode";
constexpr const wchar_t* kDoReversing = L"doreversing";
constexpr const wchar_t* kHe2Noqte = L"he2noqte";
constexpr const wchar_t* kEspeakDir = L"espeakdir";
constexpr const wchar_t* kEspeakDirIsValid = L"espeakdirisvalid";

constexpr const wchar_t* kTokenId = L"token-id";
constexpr const wchar_t* kEnName = L"en-name";
constexpr const wchar_t* kPitch = L"pitch_value";
constexpr const wchar_t* kVolume = L"volume_value";
constexpr const wchar_t* kRate = L"rate_value";
constexpr const wchar_t* kEloquenceRate = L"eloquence_default_rate";
constexpr const wchar_t* kForeignVoice = L"foreign_voice";
constexpr const wchar_t* kVoiceFreq = L"voice_freq";
} // namespace key

// The value a key has when the file does not give it, which is also the
// value the installation's file gives it: a user without the file hears
// what a user with the installed one hears.
constexpr int32_t kDefaultSlider = 50; // pitch, volume and rate
constexpr int32_t kDefaultEloquenceRate = 57;
constexpr int32_t kDefaultTemplateActive = 2; // numbers, dates and times read as such
constexpr int32_t kDefaultSystemMode = 3;     // normal reading with the predicted intonation

// The installation's file gives English words a voice of the Persian voice's
// sex (the foreign voice n is the English synthesizer's preset n + 1); a
// missing key reads as the male one.
constexpr int32_t kMaleForeignVoice = 0;   // adult male
constexpr int32_t kFemaleForeignVoice = 1; // adult female

} // namespace kel::ini
