#include "tavu/access_string.h"

#include <cstdlib>
#include <string>

namespace tavu {

bool AccessGranted(const char* given) {
    const char* configured = std::getenv(kAccessVariable);
    if (given == nullptr || configured == nullptr || *configured == '\0') {
        return false;
    }
    std::string expected(configured);
    std::string offered(given);
    // Compared in full whatever the first difference, so the time taken does
    // not tell how much of a guess was right.
    unsigned char difference = expected.size() == offered.size() ? 0 : 1;
    for (size_t i = 0; i < offered.size(); ++i) {
        difference |= static_cast<unsigned char>(offered[i] ^ expected[i % expected.size()]);
    }
    return difference == 0;
}

} // namespace tavu
