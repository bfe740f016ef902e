#include "platform/espeak/speech_pieces.h"

#include <algorithm>
#include <vector>

#include "platform/espeak/abbreviation_cuts.h"
#include "platform/espeak/long_words.h"

namespace kel::espeak {
namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\f' || c == L'\v'; }

// Where eSpeak's clause that starts at at ends in text. eSpeak reads a
// character past a clause's end to know it ends ("a, [[b]]" ends after
// its "["), so the clause ends after the last blank before where eSpeak
// stopped: a piece never ends inside a word or a phoneme input.
size_t ClauseEnd(std::wstring_view text, size_t at, const PieceSynthesizer::Clause& clause) {
    const size_t end = std::min(text.size(), at + std::max<size_t>(clause.end, 1));
    if (end >= text.size()) return end;
    for (size_t blank = end; blank > at + 1; --blank)
        if (IsBlank(text[blank - 1])) return blank;
    return end;
}

// The phoneme characters of all of text's clauses.
size_t Phonemes(PieceSynthesizer& synth, std::wstring_view text) {
    const std::wstring copy(text);
    size_t total = 0;
    for (size_t at = 0; at < copy.size();) {
        const PieceSynthesizer::Clause clause = synth.FirstClause(copy.c_str() + at);
        total += clause.phonemes;
        at = ClauseEnd(copy, at, clause);
    }
    return total;
}

// Where to cut text at the blank nearest its middle (after the blanks
// there); 0 when it has none inside.
size_t BlankNearMiddle(std::wstring_view text) {
    const size_t middle = text.size() / 2;
    for (size_t d = 0; d <= middle; ++d) {
        for (size_t at : {middle - d, middle + d}) {
            if (at == 0 || at >= text.size() || !IsBlank(text[at])) continue;
            while (at < text.size() && IsBlank(text[at])) ++at;
            return at < text.size() ? at : 0;
        }
    }
    return 0;
}

// A clause eSpeak would cut short, spoken in pieces cut at blanks.
bool SpeakLongClause(PieceSynthesizer& synth, std::wstring_view clause, bool endPause) {
    if (Phonemes(synth, clause) > kLongestClausePhonemes) {
        const size_t cut = BlankNearMiddle(clause);
        if (cut > 0)
            return SpeakLongClause(synth, clause.substr(0, cut), false) &&
                   SpeakLongClause(synth, clause.substr(cut), endPause);
    }
    return synth.Speak(std::wstring(clause), endPause);
}

// Cuts the words of text that eSpeak would say only in part.
std::wstring WithLongWordsCut(PieceSynthesizer& synth, std::wstring_view text, bool phonemeInput) {
    return CutLongWords(text, phonemeInput, [&synth](const std::wstring& word) { return synth.LongestWord(word); });
}

// A text eSpeak can take without gathering too many abbreviation letters,
// measured clause by clause and spoken in whole clauses as it goes. The
// first piece is one clause: the first audio waits for no more measuring.
bool SpeakSegment(PieceSynthesizer& synth, const std::wstring& segment, bool phonemeInput) {
    if (MostPhonemes(segment, phonemeInput) <= kLongestClausePhonemes)
        return synth.Speak(WithLongWordsCut(synth, segment, phonemeInput), false);
    size_t pieceStart = 0, pieceChars = 1;
    for (size_t at = 0; at < segment.size();) {
        const PieceSynthesizer::Clause clause = synth.FirstClause(segment.c_str() + at);
        const size_t end = ClauseEnd(segment, at, clause);
        if (clause.phonemes > kLongestClausePhonemes || clause.longestWord > kLongestWordPhonemes) {
            if (pieceStart < at && !synth.Speak(segment.substr(pieceStart, at - pieceStart), true)) return false;
            const std::wstring_view text = std::wstring_view(segment).substr(at, end - at);
            if (!SpeakLongClause(synth, WithLongWordsCut(synth, text, phonemeInput), end < segment.size()))
                return false;
            pieceStart = end;
        } else if (end - pieceStart >= pieceChars && end < segment.size()) {
            if (!synth.Speak(segment.substr(pieceStart, end - pieceStart), true)) return false;
            pieceStart = end;
            pieceChars = kPieceChars;
        }
        at = end;
    }
    return pieceStart >= segment.size() || synth.Speak(segment.substr(pieceStart), false);
}

} // namespace

bool SpeakInPieces(std::wstring_view text, bool phonemeInput, PieceSynthesizer& synth) {
    const std::wstring whole(text);
    const std::vector<size_t> cuts = AbbreviationCuts(whole, phonemeInput);
    for (size_t k = 0, from = 0; k <= cuts.size(); ++k) {
        const size_t to = k < cuts.size() ? cuts[k] : whole.size();
        if (!SpeakSegment(synth, whole.substr(from, to - from), phonemeInput)) return false;
        from = to;
    }
    return true;
}

} // namespace kel::espeak
