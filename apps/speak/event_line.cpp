#include "apps/speak/event_line.h"

#include <cstdint>

#include "platform/text/utf.h"

namespace speak {

std::string EscapedName(const std::wstring& name) {
    static const wchar_t kHex[] = L"0123456789abcdef";
    std::wstring out;
    out.reserve(name.size());
    for (wchar_t c : name) {
        const auto code = static_cast<uint32_t>(c);
        switch (c) {
        case L'\t': out += L"\\t"; continue;
        case L'\n': out += L"\\n"; continue;
        case L'\r': out += L"\\r"; continue;
        case L'\\': out += L"\\\\"; continue;
        default: break;
        }
        if (code < 0x20 || (code >= 0x7F && code <= 0x9F)) {
            out += L"\\u00";
            out += kHex[code >> 4];
            out += kHex[code & 0xF];
        } else {
            out += c;
        }
    }
    return kel::text::WideToUtf8(out);
}

std::string EventLine(const kel::sapi::SiteEvent& e) {
    if (e.kind == SPEI_TTS_BOOKMARK) return "bookmark\t" + std::to_string(e.audioOffset) + "\t" + EscapedName(e.text);
    if (e.kind == SPEI_WORD_BOUNDARY)
        return "word\t" + std::to_string(e.audioOffset) + "\t" + std::to_string(e.lParam) + "\t" +
               std::to_string(e.wParam);
    return "event" + std::to_string(e.kind) + "\t" + std::to_string(e.audioOffset);
}

} // namespace speak
