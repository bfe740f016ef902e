#include "dravik/stages/prosody/phones/phone_string_reader.h"

#include <algorithm>
#include <set>

#include "dravik/stages/prosody/phones/phone_table.h"

namespace nsDSP {

void PhoneStringToPhonemes(const std::string& phones, CPhonemeList& phonemes, int32_t& stressNumber) {
    phonemes.clear();
    stressNumber = -1;
    std::string s = phones;
    const size_t n = s.size();
    // One phoneme for each character but the length marks and stress marks:
    // a long word's list is made once, not grown again and again.
    phonemes.reserve(n - static_cast<size_t>(std::count(s.begin(), s.end(), ':')) -
                     static_cast<size_t>(std::count(s.begin(), s.end(), '^')));
    int32_t vowels = 0;
    for (size_t i = 0; i < n; ++i) {
        if (i + 1 < n && s[i + 1] == ':') {
            switch (s[i]) {
            case 'a': s[i] = 'A'; break;
            case 's': s[i] = 'S'; break;
            case 'z': s[i] = 'Z'; break;
            case 'g': s[i] = 'G'; break;
            default: break; // c: and j: are already the affricates' codes
            }
        } else if (i + 1 < n && s[i] == 'o' && s[i + 1] == 'w') {
            s[i] = 'w';
            s[i + 1] = ':';
        } else if (s[i] == 'c') {
            s[i] = 'K'; // c without a colon is the fronted k
        }
        if (s[i] != ':') {
            phonemes.push_back(LookupPhone(s[i]));
            if (IsVowel(phonemes.back())) ++vowels;
        }
        if (i + 1 < n && s[i + 1] == '^') {
            stressNumber = vowels;
            ++i;
        }
    }
}

std::string UnknownPhones(std::string_view phones) {
    std::string unknown;
    // A pronunciation may be megabytes long: each character is looked up once.
    std::set<std::string_view> seen;
    for (size_t i = 0; i < phones.size();) {
        const unsigned char c = static_cast<unsigned char>(phones[i]);
        // A character of UTF-8 is taken whole, so the message can show it.
        size_t length = 1;
        if (c >= 0xC0) length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        length = std::min(length, phones.size() - i);
        const std::string_view character = phones.substr(i, length);
        i += length;
        const bool known = length == 1 && (c == ':' || c == '^' || c == '_' || PhoneIndexOf(static_cast<char>(c)) != 0);
        if (known) continue;
        if (!seen.insert(character).second) continue;
        unknown += (unknown.empty() ? "" : " ") + (c == ' ' ? std::string("a blank") : std::string(character));
    }
    return unknown;
}

} // namespace nsDSP
