#include "ormandel/view/trace.h"

#include <cstdio>
#include <cstdlib>

namespace ormandel {

bool Tracing() {
    static const bool trace = std::getenv("KELMORO_ORMANDEL_TRACE") != nullptr;
    return trace;
}

void Trace(const std::string& what) {
    if (!Tracing()) return;
    std::fprintf(stderr, "ormandel: %s\n", what.c_str());
    std::fflush(stderr);
}

} // namespace ormandel
