#include "platform/normaliz/icu_binding.h"

#include <dlfcn.h>

#include <cstdio>
#include <mutex>

#include <unicode/uvernum.h>

// ICU's functions carry its major version in their names (unorm2_normalize
// is unorm2_normalize_72); its headers make the names.
#define KEL_ICU_NAME2(name) #name
#define KEL_ICU_NAME(name) KEL_ICU_NAME2(name)
#define KEL_ICU_LIBRARY2(major) "libicuuc.so." #major
#define KEL_ICU_LIBRARY(major) KEL_ICU_LIBRARY2(major)

namespace kel::normaliz {
namespace {

template <typename T>
bool Bind(void* library, const char* name, T& into) {
    into = reinterpret_cast<T>(dlsym(library, name));
    return into != nullptr;
}

const IcuNormalizer* LoadIcu() {
    // Stays loaded: the normalizers it hands out live as long as it does.
    void* library = dlopen(KEL_ICU_LIBRARY(U_ICU_VERSION_MAJOR_NUM), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        // Said once: every later text that needs the form is passed on as it is.
        const char* why = dlerror();
        std::fprintf(stderr, "normaliz: %s; texts are not normalised\n", why ? why : "ICU cannot be loaded");
        return nullptr;
    }
    static IcuNormalizer icu {};
    IcuNormalizer n {};
    if (!Bind(library, KEL_ICU_NAME(unorm2_getNFCInstance), n.nfc) ||
        !Bind(library, KEL_ICU_NAME(unorm2_getNFDInstance), n.nfd) ||
        !Bind(library, KEL_ICU_NAME(unorm2_getNFKCInstance), n.nfkc) ||
        !Bind(library, KEL_ICU_NAME(unorm2_getNFKDInstance), n.nfkd) ||
        !Bind(library, KEL_ICU_NAME(unorm2_normalize), n.normalize) ||
        !Bind(library, KEL_ICU_NAME(unorm2_isNormalized), n.isNormalized)) {
        std::fprintf(stderr, "normaliz: ICU's common library lacks its normalizer; texts are not normalised\n");
        dlclose(library);
        return nullptr;
    }
    icu = n;
    return &icu;
}

} // namespace

const IcuNormalizer* Icu() {
    static std::once_flag once;
    static const IcuNormalizer* icu = nullptr;
    std::call_once(once, [] { icu = LoadIcu(); });
    return icu;
}

} // namespace kel::normaliz
