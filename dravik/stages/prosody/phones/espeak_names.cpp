#include "dravik/stages/prosody/phones/espeak_names.h"

#include <array>

#include "dravik/stages/prosody/phones/phone_table.h"

namespace nsDSP {
namespace {

// In phone-table order: _ ? a A b c d e f g G h i j k K l m n o w p q r s S t u v x y z Z
constexpr std::array<std::string_view, kPhoneCount> kNames = {
    "_", "?", "a", "A",  "b", "tS", "d", "e", "f", "g", "g", "h", "i", "dZ", "k", "k", "l",
    "m", "n", "o", "ow", "p", "q",  "*", "s", "S", "t", "u", "v", "X", "j",  "z", "Z",
};

} // namespace

std::string_view EspeakName(int16_t phoneIndex) {
    if (phoneIndex < 0 || static_cast<size_t>(phoneIndex) >= kPhoneCount) return kNames[0];
    return kNames[static_cast<size_t>(phoneIndex)];
}

} // namespace nsDSP
