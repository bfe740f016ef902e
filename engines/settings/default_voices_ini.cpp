#include "engines/settings/default_voices_ini.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engines/settings/ini.h"
#include "engines/settings/private_folder.h"
#include "engines/settings/voice_settings.h"
#include "engines/settings/voices_ini.h"
#include "platform/files/input_file.h"
#include "platform/text/utf.h"
#include "platform/win/last_error.h"
#include "platform/win/profile_cache.h"

namespace kel::ini {
namespace {

// Why the last profile write failed, as the writer tells it.
std::string WriteProblem() {
    switch (GetLastError()) {
    case ERROR_ACCESS_DENIED: return "it may not be written (no regular file, read-only, or not the user's)";
    case ERROR_FILE_TOO_LARGE: return "it is larger than " + kel::files::DescribeBound(kel::files::kProfileBound);
    case ERROR_READ_FAULT: return "it cannot be read";
    case ERROR_PATH_NOT_FOUND: return "its folder is missing";
    default: return "the new file could not be written";
    }
}

} // namespace

InstalledVoice InstalledVoiceOf(const std::wstring& tokenName, const std::wstring& enName, const std::wstring& gender) {
    return {tokenName, enName, gender == L"Female"};
}

std::string DefaultVoicesIni(const std::vector<InstalledVoice>& voices) {
    // The values a missing key reads as: the file says what the engine
    // would do without it.
    using std::to_string;
    std::string ini = "[general]\r\nlang_id=409\r\njaws-warning=1\r\ndigits=0\r\npuncs=0\r\npunctuationsread1=0\r\n"
                      "punctuationsread2=0\r\npunctuationsread3=0\r\ntemplates=0\r\n"
                      "templateactive=" +
                      to_string(kel::ini::kDefaultTemplateActive) +
                      "\r\ndiacritics=0\r\nloadamiyane=0\r\n"
                      "loadarabic=0\r\nforeignlanguage=0\r\nsystemmode=" +
                      to_string(kel::ini::kDefaultSystemMode) + "\r\nespeakdir=\r\nespeakdirisvalid=0\r\n";
    const std::string slider = to_string(kel::ini::kDefaultSlider);
    for (size_t n = 0; n < voices.size(); ++n) {
        ini += "\r\n[voice" + to_string(n) + "]\r\n";
        ini += "token-id=" + kel::text::WideToUtf8(voices[n].tokenName) + "\r\n";
        ini += "en-name=" + kel::text::WideToUtf8(voices[n].enName) + "\r\n";
        ini += "pitch_value=" + slider + "\r\nvolume_value=" + slider + "\r\nrate_value=" + slider +
               "\r\neloquence_default_rate=" + to_string(kel::ini::kDefaultEloquenceRate) +
               "\r\nforeign_voice=" + to_string(voices[n].female ? kFemaleForeignVoice : kMaleForeignVoice) + "\r\n";
    }
    return ini;
}

bool EnsureVoicesIni(const std::wstring& path, const std::vector<InstalledVoice>& voices, std::string& error) {
    std::filesystem::path file(kel::text::WideToUtf8(path));
    if (!file.has_parent_path()) {
        error = "no per-user folder";
        return false;
    }
    if (!EnsurePrivateFolder(file.parent_path().string(), error)) return false;
    // O_EXCL: a file that is there, or appears meanwhile, is never replaced.
    int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST) return true;
        error = "cannot write " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    std::string text = DefaultVoicesIni(voices);
    bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    if (!ok) error = "cannot write " + file.string();
    return ok;
}

bool EnsureEspeakVoice(const std::wstring& iniPath, const std::wstring& tokenName, const std::wstring& enName,
                       const std::wstring& dataFolder, std::string& error) {
    const kel::win::ProfileReadScope oneReading;
    CIni ini;
    ini.SetFilePath(iniPath.c_str());
    const std::string file = kel::text::WideToUtf8(iniPath);
    // A file there that cannot be read is no file to add to; its readers
    // use the installed settings.
    if (const std::string problem = ini.FileProblem(); !problem.empty()) {
        error = kel::files::UnreadFileMessage(file, problem) + "; the eSpeak voice is not added to it";
        return false;
    }
    VoiceSettings settings;
    settings.Reset();
    if (!ReadVoiceSettings(ini, tokenName, settings)) {
        int free = 0;
        while (free < kVoiceSections && ini.HasSection(VoiceSectionName(free).c_str())) ++free;
        if (free == kVoiceSections) {
            error = "voices.ini has no free voice section for the eSpeak voice";
            return false;
        }
        const std::wstring section = VoiceSectionName(free);
        const wchar_t* s = section.c_str();
        const bool ok = ini.StoreText(s, key::kTokenId, tokenName.c_str()) &&
                        ini.StoreText(s, key::kEnName, enName.c_str()) &&
                        ini.StoreInt(s, key::kPitch, kDefaultSlider) && ini.StoreInt(s, key::kVolume, kDefaultSlider) &&
                        ini.StoreInt(s, key::kRate, kDefaultSlider) &&
                        ini.StoreInt(s, key::kEloquenceRate, kDefaultEloquenceRate) &&
                        ini.StoreInt(s, key::kForeignVoice, 0);
        if (!ok) {
            error = "cannot write the eSpeak voice into " + file + ": " + WriteProblem();
            return false;
        }
    }
    if (settings.espeakDir.empty() && !dataFolder.empty()) {
        if (!ini.StoreText(key::kGeneral, key::kEspeakDir, dataFolder.c_str()) ||
            !ini.StoreInt(key::kGeneral, key::kEspeakDirIsValid, 1)) {
            error = "cannot write the eSpeak data folder into " + file + ": " + WriteProblem();
            return false;
        }
    }
    return true;
}

} // namespace kel::ini
