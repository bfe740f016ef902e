#pragma once
// A request's text in the pieces eSpeak can say whole. espeak-ng 1.51 keeps
// a list of about 1,000 phonemes for a clause and drops the rest of a longer
// one without a word: some 150 spelled letters in a row ("w w w ...", a
// long word cut into pieces) lose their end. Such a clause is spoken in
// pieces cut at blanks, each a request of its own that keeps well under the
// bound. Every other piece ends where eSpeak's own clause ends and keeps the
// clause's pause, so the speech is what one request would give; a text is
// measured a clause at a time as it is spoken, so the first audio waits for
// one clause. A word eSpeak would say only in part is cut in its clause
// (long_words.h), and no piece gathers too many abbreviation letters
// (abbreviation_cuts.h). A text too short to come near a bound is spoken
// as it is, unmeasured.
#include <cstddef>
#include <string>
#include <string_view>

namespace kel::espeak {

// Well under the phoneme characters of the shortest clause that was cut
// short (about 1,400; the bound is in phonemes, each one to three characters).
constexpr size_t kLongestClausePhonemes = 700;
// Whole clauses are gathered into pieces of about this many characters
// (the first piece of a text is its first clause).
constexpr size_t kPieceChars = 600;

// What the pieces are measured and spoken with: eSpeak with the request's voice.
class PieceSynthesizer {
public:
    virtual ~PieceSynthesizer() = default;
    // The phoneme characters of the longest word eSpeak makes of text.
    virtual size_t LongestWord(const std::wstring& text) = 0;
    struct Clause {
        size_t end = 0;         // characters of text it takes
        size_t phonemes = 0;    // phoneme characters eSpeak makes of it
        size_t longestWord = 0; // those of its longest word
    };
    // eSpeak's first clause of text (closed by a null character).
    virtual Clause FirstClause(const wchar_t* text) = 0;
    // Speaks piece; endPause keeps the pause of the clause it ends. False
    // when the speech stopped or failed.
    virtual bool Speak(const std::wstring& piece, bool endPause) = 0;
};

// Speaks text in pieces; false when a piece stopped the speech.
bool SpeakInPieces(std::wstring_view text, bool phonemeInput, PieceSynthesizer& synth);

} // namespace kel::espeak
