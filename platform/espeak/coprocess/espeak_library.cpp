#include "platform/espeak/coprocess/espeak_library.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <type_traits>

namespace kel::espeak {
namespace {

// The stand-in for eSpeak's audio library, from this program's folder.
// Loaded first, it answers for the name eSpeak's library asks for, so the
// real one (and the sound server's libraries it brings) is never loaded.
void LoadSilentAudio() {
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return;
    std::string path(self, static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "libkel_silent_audio.so";
    dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL); // without it, eSpeak brings the real one
}

} // namespace

const EspeakLibrary* LoadEspeakLibrary(std::string& error) {
    static EspeakLibrary library;
    static bool loaded = false;
    if (loaded) return &library;
    LoadSilentAudio();
    void* handle = nullptr;
    for (const char* name : {"libespeak-ng.so.1", "libespeak-ng.so"})
        if ((handle = dlopen(name, RTLD_NOW | RTLD_GLOBAL))) break;
    if (!handle) {
        const char* why = dlerror();
        error = std::string("eSpeak's library libespeak-ng.so.1 cannot be loaded: ") + (why ? why : "not found");
        return nullptr;
    }
    bool complete = true;
    auto bind = [&](auto& function, const char* name) {
        // Looked up as a linked library's would be: a definition the program
        // puts first (an interposer) still comes first.
        void* symbol = dlsym(RTLD_DEFAULT, name);
        if (!symbol) symbol = dlsym(handle, name);
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(symbol);
        if (!function) {
            complete = false;
            error = std::string("eSpeak's library has no ") + name + ".";
        }
    };
    bind(library.Initialize, "espeak_Initialize");
    bind(library.SetSynthCallback, "espeak_SetSynthCallback");
    bind(library.GetParameter, "espeak_GetParameter");
    bind(library.SetParameter, "espeak_SetParameter");
    bind(library.SetVoiceByName, "espeak_SetVoiceByName");
    bind(library.SetVoiceByProperties, "espeak_SetVoiceByProperties");
    bind(library.Synth, "espeak_Synth");
    bind(library.TextToPhonemes, "espeak_TextToPhonemes");
    if (!complete) return nullptr;
    loaded = true;
    return &library;
}

} // namespace kel::espeak
