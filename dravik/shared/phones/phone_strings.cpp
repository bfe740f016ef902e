#include "dravik/shared/phones/phone_strings.h"

namespace Dravik {

bool EndsWithVowel(std::string_view p) {
    if (p.empty()) return false;
    switch (p.back()) {
    case 'a':
    case 'e':
    case 'i':
    case 'o':
    case 'u':
    case 'w':
    case 'A': // the prosody's code for long a, which some readings carry
        return true;
    default: break;
    }
    return p.size() >= 2 && p[p.size() - 2] == 'a' && p.back() == ':';
}

bool StartsWithVowel(std::string_view p) {
    if (p.empty()) return false;
    switch (p.front()) {
    case 'a':
    case 'e':
    case 'i':
    case 'o':
    case 'u': return true;
    default: return false;
    }
}

void AppendPhoneString(std::string& left, std::string_view right) {
    if (left.empty()) return;
    if (StartsWithVowel(right)) {
        const char l1 = left.back();
        const char r1 = right[0];
        const char r2 = right.size() > 1 ? right[1] : '\0';
        if (EndsWithVowel(left)) {
            if (l1 == 'i' || r1 == 'i')
                left += 'y';
            else if (r1 == 'o' || r1 == 'u')
                left += 'v';
            else
                left += '?';
        } else if (r1 == 'o' || r1 == 'u' || (r1 == 'a' && r2 == ':')) {
            if (l1 == 'c') {
                left.back() = 'k';
            } else if (left.size() >= 2 && l1 == ':' && left[left.size() - 2] == 'g') {
                left.pop_back();
            }
        }
    }
    left += right;
}

std::string JoinPhoneStrings(const std::string& left, const std::string& right) {
    std::string result = left;
    AppendPhoneString(result, right);
    return result;
}

} // namespace Dravik
