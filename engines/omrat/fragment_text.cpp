#include "engines/omrat/fragment_text.h"

#include <cwctype>
#include <limits>

#include "platform/text/latin_fold.h"

namespace omrat {

std::string ToLatin1(const wchar_t* text, size_t length) {
    return kel::text::ToSpeakableLatin1(std::wstring_view(text ? text : L"", text ? length : 0), '?');
}

int32_t BookmarkIndex(const wchar_t* name) {
    if (!name) return 0;
    while (std::iswspace(static_cast<wint_t>(*name))) ++name;
    bool negative = false;
    if (*name == L'+' || *name == L'-') negative = *name++ == L'-';
    int64_t value = 0;
    const int64_t limit = negative ? -static_cast<int64_t>(std::numeric_limits<int32_t>::min())
                                   : std::numeric_limits<int32_t>::max();
    for (; *name >= L'0' && *name <= L'9'; ++name) {
        value = value * 10 + (*name - L'0');
        if (value > limit) value = limit;
    }
    return static_cast<int32_t>(negative ? -value : value);
}

} // namespace omrat
