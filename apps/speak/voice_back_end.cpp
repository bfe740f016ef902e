#include "apps/speak/voice_back_end.h"

#include "platform/text/utf.h"
#include "platform/win/library.h"

namespace speak {
namespace {

// libmbrola.so, loaded once for the whole listing.
class Mbrola {
public:
    explicit Mbrola(const std::wstring& libFolder) : library_(LoadLibraryW((libFolder + L"mbrola.dll").c_str())) {
        if (!library_) return;
        init_ = reinterpret_cast<int (*)(const char*)>(GetProcAddress(library_, "init_MBR"));
        version_ = reinterpret_cast<int (*)(char*, int)>(GetProcAddress(library_, "getVersion_MBR"));
        info_ = reinterpret_cast<int (*)(char*, int, int)>(GetProcAddress(library_, "getDatabaseInfo_MBR"));
    }

    std::string Describe(const std::string& database) const {
        if (!init_ || !version_ || !info_) return "no MBROLA library";
        if (init_(database.c_str()) < 0) return "no usable MBROLA database";
        char version[128] = "", info[256] = "";
        version_(version, sizeof version);
        if (std::string(version).rfind("MBROLA ", 0) != 0) return "formant fallback";
        info_(info, sizeof info, 0);
        return std::string(version) + ", " + info;
    }

private:
    HMODULE library_;
    int (*init_)(const char*) = nullptr;
    int (*version_)(char*, int) = nullptr;
    int (*info_)(char*, int, int) = nullptr;
};

} // namespace

std::string VoiceBackEnd(const std::wstring& libFolder, const kel::voices::VoiceFolder& voice) {
    // The library's programs end with this process.
    static const Mbrola mbrola(libFolder);
    if (voice.kind == kel::voices::VoiceKind::Espeak) return "espeak-ng";
    return mbrola.Describe(kel::text::WideToUtf8(voice.DatabasePath()));
}

} // namespace speak
