#include "platform/eci/flite_error_jump.h"

#include <dlfcn.h>

#include <csetjmp>
#include <mutex>

namespace kel::eci {
namespace {

std::recursive_mutex g_fliteLock;

// flite's own global, once flite is loaded; used under the lock.
std::jmp_buf** ErrorJumpGlobal() {
    static std::jmp_buf** global = nullptr;
    if (!global) global = static_cast<std::jmp_buf**>(::dlsym(RTLD_DEFAULT, "cst_errjmp"));
    return global;
}

} // namespace

bool RunUnderFliteErrorJump(void (*call)(void* context), void* context) {
    std::lock_guard guard(g_fliteLock);
    std::jmp_buf** global = ErrorJumpGlobal();
    if (!global) {
        call(context);
        return true;
    }
    std::jmp_buf* const outer = *global;
    std::jmp_buf here;
    *global = &here;
    if (setjmp(here) != 0) {
        *global = outer;
        return false;
    }
    call(context);
    *global = outer;
    return true;
}

} // namespace kel::eci
