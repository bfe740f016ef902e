#pragma once
// Aligns the letters of a word to its phones: each letter takes one piece of
// the phone string, chosen from the pieces its kind can spell (a consonant
// with an unwritten short vowel, a doubled consonant for unwritten
// gemination, the vowel letters' readings, ...). A small dynamic programme
// finds the cheapest division; the costs start from hand-set values and are
// then re-estimated from how often the first alignment used each piece.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace LtsTraining {

class CLetterAligner {
public:
    CLetterAligner();

    // One piece per letter of the word (possibly empty), or nothing when the
    // letters cannot spell the phones.
    std::optional<std::vector<std::string>> Align(const std::wstring& word, const std::string& phones) const;

    // How often each letter's pieces were used: key (see PatternKey), piece.
    using PieceCounts = std::map<int, std::map<std::string, size_t>>;
    static void Count(const std::wstring& word, const std::vector<std::string>& pieces, PieceCounts& counts);
    // Sets every piece's cost to its negative log relative frequency.
    void Reestimate(const PieceCounts& counts);

    // Letters that share pieces share a key: the group, or one key each for
    // alef madda, the hamza forms and the joiner. -1 for any other character.
    static int PatternKey(wchar_t letter);

private:
    struct Piece {
        std::string phones;
        double cost = 0;
    };
    std::map<int, std::vector<Piece>> pieces_;
};

} // namespace LtsTraining
