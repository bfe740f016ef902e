#pragma once
// Where the installation finds eSpeak's data, for the eSpeak voice's section
// of voices.ini, which the settings program would otherwise fill when the user
// picks the folder.
#include <string>

namespace speak {

// The folder that holds eSpeak's installed data folder ("espeak-ng-data"),
// from what espeak-ng reports ("Data at: ...") or else from where the eSpeak
// library lies; empty when neither holds eSpeak's data.
std::wstring FindEspeakDataFolder();

} // namespace speak
