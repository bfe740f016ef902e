#pragma once
// What the installation does for the eSpeak voice: it finds eSpeak's data
// and gives voices.ini the eSpeak voice's section and data folder, which the
// settings program would otherwise write when the user picks the folder.
#include <string>

namespace speak {

// The folder that holds eSpeak's installed data folder ("espeak-ng-data"),
// from what espeak-ng reports ("Data at: ...") or else from where the eSpeak
// library lies; empty when neither holds eSpeak's data.
std::wstring FindEspeakDataFolder();

// Adds a voice section for tokenName ("en-name" enName) when no section
// names that token, in the first free voice section; sets "espeakdir" to
// dataFolder and "espeakdirisvalid" to 1 when no folder is set yet and
// dataFolder is not empty. What the user set stays. False, with the reason,
// when the file cannot be written or has no free voice section.
bool EnsureEspeakVoice(const std::wstring& iniPath, const std::wstring& tokenName, const std::wstring& enName,
                       const std::wstring& dataFolder, std::string& error);

} // namespace speak
