#include "dravik/stages/tokens/trim_white_space.h"

#include "dravik/shared/script/persian_letters.h"

namespace Dravik {

bool IsTrimmedWhiteSpace(wchar_t c) { return c == L'\t' || c == L'\n' || c == L'\r' || c == L' ' || c == kZwnj; }

wchar_t* TrimWhiteSpace(wchar_t* text) {
    if (!text) return text;
    while (IsTrimmedWhiteSpace(*text)) ++text;
    wchar_t* last = nullptr;
    for (wchar_t* p = text; *p; ++p)
        if (!IsTrimmedWhiteSpace(*p)) last = p;
    if (last)
        last[1] = 0;
    else
        *text = 0;
    return text;
}

} // namespace Dravik
