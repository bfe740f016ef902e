#pragma once
// A run of digits longer than the scale words name is no quantity anyone
// says: it is read three digits a word (the last four as two and two), as a
// long digit group is read, each word with its place inside the run. Every
// word stays short, so a run of any length costs what ordinary text of its
// length costs.
#include <algorithm>
#include <cstddef>

namespace Dravik {

class CDigitGroups {
public:
    // The longest run read as one number: seven scale words name its groups.
    static constexpr size_t kLongestNumber = 24;
    // What a piece's size depends on: the digits left in the run, up to this.
    static constexpr size_t kPieceAhead = 5;

    // A run of digits starts; ahead counts its digits, up to kLongestNumber + 1,
    // pieceAhead up to kPieceAhead.
    void StartRun(size_t ahead, size_t pieceAhead) { piece_ = ahead > kLongestNumber ? PieceOf(pieceAhead) : 0; }
    // The next piece of a long run, with the digits left counted as above.
    void NextPiece(size_t pieceAhead) { piece_ = PieceOf(pieceAhead); }
    void Reset() { piece_ = 0; }
    bool InLongRun() const { return piece_ > 0; }
    // Whether a piece of digits this long is whole.
    bool Full(size_t digits) const { return piece_ > 0 && digits >= piece_; }

private:
    static size_t PieceOf(size_t left) { return left == 4 ? 2 : std::min<size_t>(3, left); }

    size_t piece_ = 0; // digits the current piece takes; 0 outside a long run
};

} // namespace Dravik
