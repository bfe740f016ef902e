#include <gtest/gtest.h>

#include "platform/text/byte_order_mark.h"

using namespace kel::text;

TEST(ByteOrderMark, TheMarkNamesTheEncodingAndIsNoText) {
    struct Case {
        std::string bytes;
        std::wstring text;
    } cases[] = {
        {"\xEF\xBB\xBFhi \xD8\xB3", L"hi \u0633"},
        {std::string("\xFF\xFEh\0i\0 \0\x33\x06", 10), L"hi \u0633"},
        {std::string("\xFE\xFF\0h\0i\0 \x06\x33", 10), L"hi \u0633"},
        {std::string("\xFE\xFF\xD8\x34\xDD\x1E\0", 7), L"\U0001D11E"}, // a pair, the odd byte dropped
        {"hi \xD8\xB3", L"hi \u0633"},                                 // UTF-8 without a mark
        {"\xFF", L"\uFFFD"},
        {"", L""},
    };
    for (const Case& c : cases) EXPECT_EQ(MarkedTextToWide(c.bytes), c.text);
}
