#include "dravik/stages/search/strip_diacritics.h"

namespace Dravik {

bool StripDiacritics(const std::wstring& text, std::wstring& out) {
    out.clear();
    out.reserve(text.size());
    bool had = false;
    for (wchar_t c : text) {
        if (IsDiacritic(c))
            had = true;
        else
            out += c;
    }
    return had;
}

} // namespace Dravik
