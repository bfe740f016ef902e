#include "dravik/shared/phones/phone_strings.h"

namespace Dravik {

bool EndsWithVowel(const std::string& p) {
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

bool StartsWithVowel(const std::string& p) {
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

std::string JoinPhoneStrings(const std::string& left, const std::string& right) {
    if (left.empty()) return std::string();
    std::string result = left;
    if (StartsWithVowel(right)) {
        const char l1 = left.back();
        const char r1 = right[0];
        const char r2 = right.size() > 1 ? right[1] : '\0';
        if (EndsWithVowel(left)) {
            if (l1 == 'i' || r1 == 'i')
                result += 'y';
            else if (r1 == 'o' || r1 == 'u')
                result += 'v';
            else
                result += '?';
        } else if (r1 == 'o' || r1 == 'u' || (r1 == 'a' && r2 == ':')) {
            if (l1 == 'c') {
                result.back() = 'k';
            } else if (left.size() >= 2 && l1 == ':' && left[left.size() - 2] == 'g') {
                result.pop_back();
            }
        }
    }
    return result + right;
}

} // namespace Dravik
