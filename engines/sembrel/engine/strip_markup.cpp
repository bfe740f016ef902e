#include "engines/sembrel/engine/strip_markup.h"

#include <cwchar>
#include <new>
#include <string>

namespace sembrel {

wchar_t* StripMarkup(const wchar_t* text, size_t length, size_t& strippedLength) try {
    std::wstring out;
    size_t segment = 0;               // where the text after the previous tag starts
    size_t open = std::wstring::npos; // the last "<" since then
    for (size_t i = 0; text && i < length; ++i) {
        if (text[i] == L'<') {
            open = i;
        } else if (text[i] == L'>' && open != std::wstring::npos) {
            out.append(text + segment, open - segment);
            segment = i + 1;
            open = std::wstring::npos;
        }
    }
    if (text && segment < length) out.append(text + segment, length - segment);
    auto* result = new (std::nothrow) wchar_t[out.size() + 1];
    if (!result) return nullptr;
    std::wmemcpy(result, out.data(), out.size());
    result[out.size()] = L'\0';
    strippedLength = out.size();
    return result;
} catch (const std::bad_alloc&) {
    return nullptr;
}

} // namespace sembrel
