#include "platform/text/byte_order_mark.h"

#include "platform/text/utf.h"

namespace kel::text {

std::wstring MarkedTextToWide(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) return Utf8ToWide(bytes.substr(3));
    if (bytes.starts_with("\xFF\xFE")) return Utf16LeBytesToWide(bytes.substr(2));
    if (bytes.starts_with("\xFE\xFF")) {
        std::u16string units(bytes.size() / 2 - 1, u'\0');
        for (size_t i = 0; i < units.size(); ++i)
            units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 + 2 * i]) << 8 |
                                             static_cast<unsigned char>(bytes[3 + 2 * i]));
        return Utf16ToWide(units);
    }
    return Utf8ToWide(bytes);
}

} // namespace kel::text
