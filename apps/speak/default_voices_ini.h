#pragma once
// The voices.ini an installation starts with: the general section and one
// section per installed voice, whose "token-id" names the voice token and
// whose "en-name" names the voice.
#include <string>
#include <utility>
#include <vector>

namespace speak {

struct InstalledVoice {
    std::wstring tokenName; // e.g. "Kelmoro3-Dalo"
    std::wstring enName;    // e.g. "Dalo"
};

std::string DefaultVoicesIni(const std::vector<InstalledVoice>& voices);

// Writes the default file at path unless a file is there already. True when
// a file is there afterwards; the folder is created when missing and made
// private (mode 0700). A folder that is a symbolic link, or belongs to
// another user, is refused with the reason in error.
bool EnsureVoicesIni(const std::wstring& path, const std::vector<InstalledVoice>& voices, std::string& error);

} // namespace speak
