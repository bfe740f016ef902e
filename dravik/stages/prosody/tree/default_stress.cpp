#include "dravik/stages/prosody/tree/default_stress.h"

#include <array>
#include <string_view>

#include "dravik/shared/script/persian_letters.h"

namespace nsDSP {
namespace {

// Preverbs a verb may be written with, joined by a zero-width non-joiner; the
// longer of two that begin alike comes first. The verb prefixes "mi" and
// "nemi" close the table.
constexpr std::array<std::string_view, 16> kPreverbs = {
    "barpa:", "qa:?el", "qara:r", "nega:h", "neg:ah", "forud", "fara:", "foru",
    "ba:z",   "bar",    "?az",    "dar",    "va:",    "var",   "mi",    "nemi",
};
constexpr size_t kPreverbCount = 14;

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }
bool Has(const std::string& tag, size_t at, char c) { return tag.size() > at && tag[at] == c; }
bool HasJoiner(const CWord& word) { return word.text.find(Dravik::kZwnj) != std::wstring::npos; }

} // namespace

int32_t CountVowelLetters(const std::string& phones) {
    int32_t n = 0;
    for (char c : phones)
        if (c == 'a' || c == 'A' || c == 'e' || c == 'o' || c == 'u' || c == 'i') ++n;
    return n;
}

int32_t StressOfNoun(const CWord& word) {
    const std::string& tag = word.tag;
    if (tag.empty() || word.phones.empty() || word.joinsPrevious) return -1;
    if (tag[0] == 'P' && Has(tag, 8, 'y')) return -1;
    int32_t n = CountVowelLetters(word.phones);
    if (tag.find('g') != std::string::npos) --n;
    if (((tag[0] == 'A' || tag[0] == 'M') && Has(tag, 6, 'n')) || (tag[0] == 'N' && Has(tag, 5, 'n'))) {
        --n;
    } else if (tag[0] != 'A' && tag[0] != 'M' && tag[0] != 'N') {
        // The indefinite -i is not stressed.
        if (word.wideTag.find(L"\u0646\u06A9\u0631\u0647") != std::wstring::npos && word.phones.back() == 'i') --n;
    }
    if (tag[0] == 'S' && word.phones.back() == 'e' && (word.text.empty() || word.text.back() != Dravik::kHeh)) --n;
    return n;
}

int32_t StressOfNumber(const CWord& word) {
    if (word.tag.empty() || word.phones.empty()) return -1;
    int32_t n = CountVowelLetters(word.phones);
    if (word.tag.find('g') != std::string::npos) --n;
    if (word.tag[0] == 'M' && Has(word.tag, 6, 'n')) --n;
    return n;
}

int32_t StressOfVerb(const CWord& word) {
    const std::string& tag = word.tag;
    if (tag.empty() || word.phones.empty() || word.joinsPrevious) return -1;
    if (Has(tag, 10, 'y')) return -1;
    const bool joiner = HasJoiner(word);
    int32_t preverb = -1;
    if (joiner) {
        for (size_t i = 0; i < kPreverbCount; ++i) {
            if (StartsWith(word.phones, kPreverbs[i])) {
                preverb = CountVowelLetters(std::string(kPreverbs[i]));
                break;
            }
        }
    }
    if (Has(tag, 2, 'm')) return preverb == -1 ? 1 : preverb + 1;
    if (preverb != -1) return preverb;
    if (joiner && (StartsWith(word.phones, kPreverbs[14]) || StartsWith(word.phones, kPreverbs[15]))) return 1;
    if (Has(tag, 8, 'y')) return 1;
    if (Has(tag, 2, 's')) return 1;
    const int32_t n = CountVowelLetters(word.phones);
    if (Has(tag, 2, 'p')) return n;
    if (Has(tag, 5, 'p') || Has(tag, 4, '1') || Has(tag, 4, '2')) return n - 1;
    return n;
}

int32_t DefaultStress(const CWord& word) {
    if (word.tag.empty() || word.phones.empty()) return -1;
    const char first = word.tag[0];
    if (first == 'V') return StressOfVerb(word);
    if (word.wideTag == L"#" || first == 'M') return StressOfNumber(word);
    if (std::string_view("NAPDRSCIY").find(first) != std::string_view::npos) return StressOfNoun(word);
    return -1;
}

} // namespace nsDSP
