#pragma once
// One lexicon or dictionary entry, copied by value into the trees and into
// search results.
#include <cstdint>
#include <string>
#include <string_view>

#include "dravik/shared/script/persian_letters.h"

struct CLexiconEntry {
    int32_t code = 0;        // class code: row and column of the connection rules
    std::wstring secondText; // a dictionary entry repeats its written form here
    std::wstring word;       // written form; the key the entry is stored under
    std::string phones;      // pronunciation in the lexicon's phone notation
    std::string tag;         // part-of-speech tag with its markers ("!", "*", "^", "@")
    float probability = 0.0f;

    bool operator==(const CLexiconEntry&) const = default;
};

// A free entry may stand first and on its own: it has a tag that neither
// marks a bound part ("!" first) nor forbids the first place ("*").
inline bool IsFreeTag(std::string_view tag) {
    return !tag.empty() && tag[0] != '!' && tag.find('*') == std::string_view::npos;
}
inline bool IsFreeEntry(const CLexiconEntry& entry) { return IsFreeTag(entry.tag); }

// A bound entry lives in the user tree too, so that dictionary words take
// the lexicon's suffixes.
inline bool IsBoundEntry(const CLexiconEntry& entry) {
    return !entry.tag.empty() && (entry.tag[0] == '!' || entry.tag.find('*') != std::string::npos);
}

// The entry every word list carries for a lone zero-width non-joiner.
inline constexpr int32_t kZwnjCode = 96;

inline CLexiconEntry ZwnjEntry() {
    CLexiconEntry e;
    e.code = kZwnjCode;
    e.secondText = L"ZWNJ";
    e.word = std::wstring(1, Dravik::kZwnj);
    e.tag = "ZWNJ";
    return e;
}
