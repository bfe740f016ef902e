#include "platform/hook/x11/x11_layout.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace kel::hook::x11 {
namespace {

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

} // namespace

LayoutId LayoutOfGroup(std::string_view symbols, int group) {
    // The first part is the model's base ("pc"); the first layout follows
    // without a group number, the others carry ":N" (N from 1), and options
    // come last, also without one.
    std::vector<std::string_view> parts = Split(symbols, '+');
    std::string_view layout;
    for (size_t i = 1; i < parts.size(); ++i) {
        std::string_view part = parts[i];
        size_t colon = part.find(':');
        int number = colon == std::string_view::npos ? (i == 1 ? 1 : 0)
                                                     : std::atoi(std::string(part.substr(colon + 1)).c_str());
        if (number == group + 1) {
            layout = part.substr(0, colon);
            break;
        }
    }
    layout = layout.substr(0, layout.find('('));
    if (layout == "us") {
        return LAYOUT_US_ENGLISH;
    }
    if (layout == "ir") {
        return LAYOUT_PERSIAN;
    }
    return 0;
}

} // namespace kel::hook::x11
