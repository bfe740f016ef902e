#include "platform/espeak/coprocess/test_faults.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "platform/text/utf.h"

namespace kel::espeak {

void MaybeFail(const std::wstring& text) {
    static const char* fault = std::getenv("KELMORO_ESPEAK_TEST_FAULT");
    if (!fault) return;
    const std::string_view spec(fault);
    const size_t colon = spec.find(':');
    if (colon == std::string_view::npos || colon + 1 == spec.size()) return;
    if (text::WideToUtf8(text).find(spec.substr(colon + 1)) == std::string::npos) return;
    const std::string_view how = spec.substr(0, colon);
    if (how == "abort") raise(SIGABRT);
    if (how == "segv") raise(SIGSEGV);
    if (how == "hang")
        for (;;) pause();
}

} // namespace kel::espeak
