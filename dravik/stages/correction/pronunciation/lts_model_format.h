#pragma once
// The letter-to-sound model file, shared by the library's reader and the
// tools that write and check it.
//
// The model is an ASCII text of tokens separated by white space: the number
// of letter groups, then per group its unit count and (unit, weight) pairs;
// the unigram, bigram and trigram counts; then the entries ("unit logp bow",
// "unit unit logp bow", "unit unit unit logp"). On disk every byte of the
// text is stored raised by kScrambleOffset (mod 256). With this offset no
// ASCII byte is stored as 0 or as a line feed.
#include <cstdint>
#include <string>
#include <string_view>

namespace LtsModelFormat {

inline constexpr uint8_t kScrambleOffset = 0x4D;
// The letter table numbers its groups 1 to 32; a model serves them all.
inline constexpr int kMinimumGroups = 32;

// Units that stand for the word boundaries in the n-gram tables.
inline constexpr const char* kStartOfWord = "SW";
inline constexpr const char* kEndOfWord = "EW";

inline unsigned char Scramble(unsigned char textByte) { return static_cast<unsigned char>(textByte + kScrambleOffset); }
inline unsigned char Unscramble(unsigned char storedByte) {
    return static_cast<unsigned char>(storedByte - kScrambleOffset);
}

// True when the text byte would be stored as a byte the file must not hold.
inline bool IsUnstorable(unsigned char textByte) {
    const unsigned char stored = Scramble(textByte);
    return stored == 0 || stored == '\n';
}

inline std::string UnscrambleAll(std::string_view stored) {
    std::string text(stored);
    for (char& c : text) c = static_cast<char>(Unscramble(static_cast<unsigned char>(c)));
    return text;
}

} // namespace LtsModelFormat
