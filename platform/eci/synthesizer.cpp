#include "platform/eci/synthesizer.h"

#include "platform/text/utf.h"

namespace kel::eci {

std::wstring Latin1ToWide(const std::string& latin1) {
    std::wstring wide;
    wide.reserve(latin1.size());
    for (unsigned char c : latin1) wide.push_back(c < 0x20 || c == 0x7F ? L' ' : static_cast<wchar_t>(c));
    return wide;
}

std::string Latin1ToUtf8(const std::string& latin1) { return text::WideToUtf8(Latin1ToWide(latin1)); }

} // namespace kel::eci
