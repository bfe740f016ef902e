#include "platform/eci/flite_library.h"

#include <dlfcn.h>

#include <mutex>

namespace kel::eci {
namespace {

std::mutex g_openLock;
FliteLibrary g_library {};
bool g_open = false;

void* OpenOne(const char* name, std::string& error) {
    // Global, so that the voices' globals below are found where the process
    // uses them: a program that names one holds its own copy of it.
    void* handle = ::dlopen(name, RTLD_NOW | RTLD_GLOBAL);
    if (!handle) {
        const char* why = ::dlerror();
        error = std::string("cannot open ") + name + (why ? std::string(": ") + why : std::string());
    }
    return handle;
}

template <typename T>
bool Bind(void* handle, const char* name, T& into, std::string& error) {
    into = reinterpret_cast<T>(::dlsym(handle, name));
    if (!into) error = std::string("flite has no ") + name;
    return into != nullptr;
}

} // namespace

const FliteLibrary* OpenFlite(std::string& error) {
    std::lock_guard guard(g_openLock);
    if (g_open) return &g_library;
    // The voice libraries bring in flite itself and its English lexicon.
    void* flite = OpenOne("libflite.so.1", error);
    void* kal16 = flite ? OpenOne("libflite_cmu_us_kal16.so.1", error) : nullptr;
    void* awb = kal16 ? OpenOne("libflite_cmu_us_awb.so.1", error) : nullptr;
    if (!awb) return nullptr;
    FliteLibrary l {};
    const bool bound = Bind(flite, "flite_init", l.init, error) &&
                       Bind(flite, "flite_text_to_speech", l.textToSpeech, error) &&
                       Bind(flite, "flite_text_to_wave", l.textToWave, error) &&
                       Bind(flite, "delete_voice", l.deleteVoice, error) &&
                       Bind(flite, "delete_wave", l.deleteWave, error) && Bind(flite, "feat_set", l.featSet, error) &&
                       Bind(flite, "feat_set_float", l.featSetFloat, error) &&
                       Bind(flite, "get_param_float", l.getParamFloat, error) &&
                       Bind(flite, "new_audio_streaming_info", l.newStreamingInfo, error) &&
                       Bind(flite, "audio_streaming_info_val", l.streamingInfoVal, error) &&
                       Bind(kal16, "register_cmu_us_kal16", l.registerKal16, error) &&
                       Bind(RTLD_DEFAULT, "cmu_us_kal16_diphone", l.kal16Voice, error) &&
                       Bind(awb, "register_cmu_us_awb", l.registerAwb, error) &&
                       Bind(RTLD_DEFAULT, "cmu_us_awb_cg", l.awbVoice, error);
    if (!bound) return nullptr;
    // Libraries that opened stay open: a later call may still bind them.
    g_library = l;
    g_open = true;
    return &g_library;
}

} // namespace kel::eci
