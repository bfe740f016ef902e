#include "platform/espeak/passed_over.h"

#include "platform/text/combining_mark.h"

namespace kel::espeak {
namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\f' || c == L'\v'; }

// A character a combining mark may stand on: a letter of some script, not
// a blank, digit, mark of punctuation or symbol of ASCII, Latin-1 or the
// punctuation blocks.
bool TakesMarks(wchar_t c) {
    if (c < 0x80) return (c | 0x20) >= L'a' && (c | 0x20) <= L'z';
    if (c < 0xC0 || c == 0xD7 || c == 0xF7) return false;
    if (c >= 0x2000 && c <= 0x2BFF) return false; // punctuation, symbols, arrows, shapes
    if (c >= 0x3000 && c <= 0x303F) return false;
    if (c >= 0xFE10 && c <= 0xFE6F) return false; // forms of punctuation
    return !text::IsCombiningMark(c) && !IsPassedOver(c);
}

} // namespace

bool IsPassedOver(wchar_t c) {
    if (IsBlank(c)) return false;
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xAD || c == 0x0640 || c == 0x061C || c == 0x180E ||
           (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) ||
           c == 0xFEFF || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xFFF9 && c <= 0xFFFB) ||
           (c >= 0xE0000 && c <= 0xE0FFF) || c == 0x034F;
}

std::wstring WithoutPassedOver(std::wstring_view text, bool phonemeInput) {
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (phonemeInput && text.substr(i, 2) == L"[[") {
            const size_t close = text.find(L"]]", i + 2);
            const size_t end = close == std::wstring_view::npos ? text.size() : close + 2;
            out.append(text.substr(i, end - i));
            i = end - 1;
            continue;
        }
        const wchar_t c = text[i];
        if (IsPassedOver(c)) continue;
        if (text::IsCombiningMark(c)) {
            // A mark stays on its letter (and on the marks before it there).
            size_t base = out.size();
            while (base > 0 && text::IsCombiningMark(out[base - 1])) --base;
            if (base == 0 || !TakesMarks(out[base - 1])) continue;
        }
        out += c;
    }
    return out;
}

} // namespace kel::espeak
