#include "platform/eci/flite_library.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/mman.h>

#include <cstring>

#include <iterator>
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

// The library that takes flite's messages in its place, from this layer's
// folder, loaded ahead of flite so that flite's own calls find it first.
void LoadFliteMessages() {
    Dl_info self {};
    if (!dladdr(reinterpret_cast<void*>(&LoadFliteMessages), &self) || !self.dli_fname) return;
    std::string path = self.dli_fname;
    const size_t slash = path.rfind('/');
    path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "libkel_flite_messages.so";
    ::dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL); // without it, flite's messages reach standard error
}

} // namespace

const FliteLibrary* OpenFlite(std::string& error) {
    std::lock_guard guard(g_openLock);
    if (g_open) return &g_library;
    LoadFliteMessages();
    void* flite = OpenOne("libflite.so.1", error);
    if (!flite) return nullptr;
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
                       Bind(flite, "utt_relation", l.uttRelation, error) &&
                       Bind(flite, "relation_head", l.relationHead, error) &&
                       Bind(flite, "relation_tail", l.relationTail, error) &&
                       Bind(flite, "item_prev", l.itemPrev, error) &&
                       Bind(flite, "item_feat_float", l.itemFeatFloat, error) &&
                       Bind(flite, "item_feat_string", l.itemFeatString, error);
    if (!bound) return nullptr;
    // Libraries that opened stay open: a later call may still bind them.
    g_library = l;
    g_open = true;
    return &g_library;
}

const FliteVoiceLibrary* OpenFliteVoice(const std::string& name, std::string& error) {
    // The voices flite ships that the stand-in speaks with, and the global
    // each keeps its registered voice in (a diphone voice or a cluster one).
    static const struct {
        const char* name;
        const char* global;
    } kVoices[] = {
        {"cmu_us_kal16", "cmu_us_kal16_diphone"}, {"cmu_us_awb", "cmu_us_awb_cg"}, {"cmu_us_slt", "cmu_us_slt_cg"}};
    static FliteVoiceLibrary libraries[std::size(kVoices)] {};
    if (!OpenFlite(error)) return nullptr;
    std::lock_guard guard(g_openLock);
    for (size_t i = 0; i < std::size(kVoices); ++i) {
        if (name != kVoices[i].name) continue;
        FliteVoiceLibrary& library = libraries[i];
        if (library.registerVoice) return &library;
        // The voice libraries bring in flite's English lexicon and language.
        void* handle = OpenOne(("libflite_" + name + ".so.1").c_str(), error);
        FliteVoiceLibrary l {};
        if (!handle || !Bind(handle, ("register_" + name).c_str(), l.registerVoice, error) ||
            !Bind(RTLD_DEFAULT, kVoices[i].global, l.registered, error))
            return nullptr;
        library = l;
        return &library;
    }
    error = "flite has no voice " + name;
    return nullptr;
}

void ReleaseFliteData() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            // The voices' and the lexicon's libraries, not flite's own code.
            if (!info->dlpi_name || !std::strstr(info->dlpi_name, "/libflite_")) return 0;
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                // Read-only data only: a writable segment holds what the loader
                // relocated, which the file does not.
                if (segment.p_type != PT_LOAD || (segment.p_flags & (PF_W | PF_X))) continue;
                const uintptr_t page = 4096, start = info->dlpi_addr + segment.p_vaddr;
                const uintptr_t first = (start + page - 1) & ~(page - 1),
                                last = (start + segment.p_memsz) & ~(page - 1);
                if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
            }
            return 0;
        },
        nullptr);
}

} // namespace kel::eci
