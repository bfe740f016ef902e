#pragma once
// The voices.ini an installation starts with: the general section and one
// section per installed voice, whose "token-id" names the voice token and
// whose "en-name" names the voice. The set-up writes it, and the settings
// program when it finds no voice listed.
#include <string>
#include <utility>
#include <vector>

namespace kel::ini {

struct InstalledVoice {
    std::wstring tokenName; // e.g. "Kelmoro3-Dalo"
    std::wstring enName;    // e.g. "Dalo"
    bool female = false;    // its English words get a female foreign voice
};

// The installed voice of a voice folder's name, token and gender.
InstalledVoice InstalledVoiceOf(const std::wstring& tokenName, const std::wstring& enName, const std::wstring& gender);

std::string DefaultVoicesIni(const std::vector<InstalledVoice>& voices);

// Writes the default file at path unless a file is there already. True when
// a file is there afterwards; the folder is created when missing and made
// private (mode 0700). A folder that is a symbolic link, or belongs to
// another user, is refused with the reason in error.
bool EnsureVoicesIni(const std::wstring& path, const std::vector<InstalledVoice>& voices, std::string& error);

// Adds a voice section for tokenName ("en-name" enName) when no section
// names that token, in the first free voice section; sets "espeakdir" to
// dataFolder and "espeakdirisvalid" to 1 when no folder is set yet and
// dataFolder is not empty. What the user set stays. False, with the reason,
// when the file cannot be written or has no free voice section; a file that
// is there but cannot be read (no regular file, too large) is left as it is,
// and error names it with the file reader's reason.
bool EnsureEspeakVoice(const std::wstring& iniPath, const std::wstring& tokenName, const std::wstring& enName,
                       const std::wstring& dataFolder, std::string& error);

} // namespace kel::ini
