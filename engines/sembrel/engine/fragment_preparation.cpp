#include "engines/sembrel/engine/fragment_preparation.h"

#include <algorithm>
#include <cwchar>
#include <new>
#include <vector>

#include "engines/sembrel/engine/arabic_script.h"
#include "engines/sembrel/engine/prepared_fragment.h"
#include "engines/sembrel/engine/strip_markup.h"
#include "platform/text/combining_mark.h"

namespace sembrel {
namespace {

constexpr size_t kNormalisationProbe = 50;

bool HasArabicLetter(const wchar_t* text, size_t length) {
    for (size_t i = 0; text && i < length; ++i)
        if (IsArabicScriptLetter(text[i])) return true;
    return false;
}

// Marks that combine with the character before them, which normalisation may
// fold into it, stay in that character's piece.
using kel::text::IsCombiningMark;

// The whole text in form KC, normalised piece by piece (a character with the
// marks that follow it) so that every output character knows the input
// character it came from: a ligature of two letters becomes two characters
// of one place. map receives, for each output character and one past the
// end, the place in the caller's text its input character had.
void NormalisePieces(CNormalization* normalization, const wchar_t* text, size_t length, const int32_t* places,
                     std::wstring& out, std::vector<int32_t>& map) {
    out.clear();
    map.clear();
    for (size_t start = 0; start < length;) {
        size_t end = start + 1;
        while (end < length && IsCombiningMark(text[end])) ++end;
        const int32_t n = static_cast<int32_t>(end - start);
        size_t pieceLength = 0;
        wchar_t* piece = normalization->Normalize(NormalizationKC, text + start, n, &pieceLength);
        const size_t before = out.size();
        if (piece) {
            out.append(piece, pieceLength);
            delete[] piece;
        } else {
            out.append(text + start, end - start);
        }
        // Characters of one piece: its first input character's place, and
        // the marks their own when nothing changed.
        for (size_t k = before; k < out.size(); ++k) {
            const size_t inPiece = k - before;
            map.push_back(piece || inPiece >= end - start ? places[start] : places[start + inPiece]);
        }
        start = end;
    }
    map.push_back(places[length]);
}

// Text that needs it goes to form KC. Only the start is probed, with the
// general punctuation and symbol blocks read as ".", so that joiners, marks
// of direction and the like alone never send a text through normalisation.
// sourceMap follows the characters when the length changes.
void NormaliseKc(CNormalization* normalization, wchar_t*& text, size_t& length, std::vector<int32_t>& sourceMap) {
    if (!normalization || !normalization->IsLoaded() || length == 0) return;
    wchar_t probe[kNormalisationProbe];
    const size_t n = std::min(length, kNormalisationProbe);
    for (size_t i = 0; i < n; ++i) probe[i] = text[i] >= 0x2001 && text[i] <= 0x2FFF ? L'.' : text[i];
    if (normalization->IsNormalized(NormalizationKC, probe, static_cast<int32_t>(n))) return;
    size_t normalisedLength = 0;
    wchar_t* normalised = normalization->Normalize(NormalizationKC, text, static_cast<int32_t>(length),
                                                   &normalisedLength);
    if (!normalised) return; // a failed normalisation leaves the copy as it was
    if (normalisedLength != length) {
        // A character became two or two one: the pieces tell which went where.
        std::vector<int32_t> places = sourceMap;
        if (places.empty())
            for (size_t i = 0; i <= length; ++i) places.push_back(static_cast<int32_t>(i));
        std::wstring pieces;
        std::vector<int32_t> map;
        NormalisePieces(normalization, text, length, places.data(), pieces, map);
        if (pieces.size() + 1 == map.size()) {
            delete[] normalised;
            normalised = new wchar_t[pieces.size() + 1];
            std::wmemcpy(normalised, pieces.c_str(), pieces.size() + 1);
            normalisedLength = pieces.size();
            sourceMap = std::move(map);
        }
    }
    delete[] text;
    text = normalised;
    length = normalisedLength;
}

void FreeSourceMap(PreparedFragment* fragment) {
    delete[] fragment->sourceMap;
    delete[] fragment->sourceEnd;
    fragment->sourceMap = fragment->sourceEnd = nullptr;
}

void FreePrepared(PreparedFragment* fragment) {
    if (!fragment) return;
    delete[] fragment->text;
    FreeSourceMap(fragment);
    delete fragment;
}

// The map of a copy of length characters (map's last place is the end of
// the fragment's own text) kept in the fragment, with where each
// character's part of the caller's text ends: at the next place any
// character of the copy came from, so that the marks folded into a letter
// count with it, in whichever order the copy holds the places.
void KeepSourceMap(PreparedFragment* p, const std::vector<int32_t>& map, size_t length) {
    const int32_t sourceLength = std::max(map[length], 0);
    std::vector<bool> present(static_cast<size_t>(sourceLength) + 1, false);
    for (size_t k = 0; k < length; ++k) present[static_cast<size_t>(std::clamp(map[k], 0, sourceLength))] = true;
    std::vector<int32_t> next(present.size());
    for (int32_t place = sourceLength, nearest = sourceLength; place >= 0; --place) {
        next[static_cast<size_t>(place)] = nearest;
        if (present[static_cast<size_t>(place)]) nearest = place;
    }
    p->sourceMap = new int32_t[length];
    p->sourceEnd = new int32_t[length];
    for (size_t k = 0; k < length; ++k) {
        const int32_t place = std::clamp(map[k], 0, sourceLength);
        p->sourceMap[k] = place;
        p->sourceEnd[k] = std::max(next[static_cast<size_t>(place)], place + 1);
    }
}

} // namespace

bool FragmentPreparation::LoadNormalization(const std::wstring& libraryPath, std::string& error) {
    normalization_ = std::make_unique<CNormalization>();
    if (normalization_->Load(libraryPath.c_str())) return true;
    error = normalization_->LoadError();
    return false;
}

RequestScan FragmentPreparation::Scan(const SPVTEXTFRAG* first) {
    // The speakable length, and whether the text holds Arabic letters: the
    // scan stops after the first fragment that does.
    RequestScan scan;
    for (const SPVTEXTFRAG* f = first; f; f = f->pNext) ++scan.count;
    for (const SPVTEXTFRAG* f = first; f; f = f->pNext) {
        const SPVACTIONS action = f->State.eAction;
        if (action != SPVA_Speak && action != SPVA_SpellOut && action != SPVA_ParseUnknownTag) continue;
        scan.speakable += f->ulTextLen;
        if (HasArabicLetter(f->pTextStart, f->ulTextLen)) {
            scan.arabic = true;
            break;
        }
    }
    return scan;
}

TextFragment* FragmentPreparation::Prepare(const SPVTEXTFRAG* first, const RequestScan& scan, bool doReversing,
                                           HostMode hostMode) {
    std::vector<PreparedFragment*> all, places, pile;
    try {
        all.reserve(scan.count);
        places.reserve(scan.count);
        pile.reserve(scan.count);
        bool reversed = false; // the order flag: the last reversal found Arabic script
        for (const SPVTEXTFRAG* f = first; f; f = f->pNext) {
            all.push_back(nullptr);
            auto* p = new PreparedFragment {};
            all.back() = p;
            p->state = f->State;
            const wchar_t* source = f->pTextStart;
            size_t length = source ? f->ulTextLen : 0;
            p->text = new wchar_t[length + 1];
            if (length) std::wmemcpy(p->text, source, length);
            p->text[length] = L'\0';

            const SPVACTIONS action = f->State.eAction;
            const bool markup = action == SPVA_ParseUnknownTag && length > 0 && source[0] == L'<';
            if (action == SPVA_Speak || markup) {
                // Trailing blanks go; leading ones stay, so positions still match the caller's text.
                while (length > 0 && IsBlank(p->text[length - 1])) --length;
                p->text[length] = L'\0';
                std::vector<int32_t> sourceMap;
                if (!scan.arabic && doReversing) {
                    auto* logical = new wchar_t[length + 1];
                    sourceMap.resize(length + 1);
                    reversed = ReverseLatinRuns(p->text, logical, length, sourceMap.data());
                    sourceMap[length] = static_cast<int32_t>(length);
                    delete[] p->text;
                    p->text = logical;
                }
                NormaliseKc(normalization_.get(), p->text, length, sourceMap);
                if (!sourceMap.empty() && sourceMap.size() == length + 1) KeepSourceMap(p, sourceMap, length);
            }

            if (!reversed) {
                pile.push_back(p);
            } else {
                for (; !pile.empty(); pile.pop_back()) places.push_back(pile.back());
                places.push_back(p);
            }

            if (markup) {
                // Only the fragment's own characters are read.
                if (f->ulTextLen > 1) {
                    wchar_t* stripped = StripMarkup(source, f->ulTextLen, length);
                    if (!stripped) throw std::bad_alloc();
                    delete[] p->text;
                    p->text = stripped;
                    FreeSourceMap(p);
                }
                p->state.eAction = SPVA_Speak;
            }

            p->fragment.words = nullptr;
            p->fragment.state = &p->analysisState;
            p->fragment.text = p->text;
            p->fragment.length = static_cast<int32_t>(length);
            p->fragment.sourceOffset = static_cast<int32_t>(f->ulTextSrcOffset);
            p->SetAction(p->state.eAction);

            // SAPI's own spell-out requests hold only for one lone letter.
            const bool lone = scan.speakable == 1 || (hostMode == HostMode::Jaws && scan.speakable == 2);
            const SPVACTIONS now = p->state.eAction;
            if (length == 1 && lone && !f->pNext && (now == SPVA_Speak || now == SPVA_SpellOut) &&
                IsSpellOutLetter(p->text[0]))
                p->SetAction(SPVA_SpellOut);
            else if (now == SPVA_SpellOut)
                p->SetAction(SPVA_Speak);
        }
        for (; !pile.empty(); pile.pop_back()) places.push_back(pile.back());
    } catch (const std::bad_alloc&) {
        for (PreparedFragment* p : all) FreePrepared(p);
        return nullptr;
    }

    // Linked in the reverse of the places they were given.
    TextFragment* head = nullptr;
    for (PreparedFragment* p : places) {
        p->fragment.next = head;
        p->fragment.previous = nullptr;
        if (head) head->previous = &p->fragment;
        head = &p->fragment;
    }
    return head;
}

void FragmentPreparation::Free(TextFragment* first) {
    while (first) {
        TextFragment* next = first->next;
        FreePrepared(&Prepared(first));
        first = next;
    }
}

void FragmentPreparation::MapWordsToSource(TextFragment* first, TextFragment* last) {
    for (TextFragment* f = first; f; f = f->next) {
        const PreparedFragment& p = Prepared(f);
        if (p.sourceMap) {
            for (WordNode* w = f->words; w; w = w->next) {
                const int32_t at = w->sourceOffset - f->sourceOffset;
                if (at < 0 || at >= f->length || w->length <= 0) continue;
                const int32_t end = std::min(at + w->length, f->length);
                // A reversed word runs backwards in the caller's text.
                int32_t from = p.sourceMap[at], stop = p.sourceEnd[at];
                for (int32_t k = at + 1; k < end; ++k) {
                    from = std::min(from, p.sourceMap[k]);
                    stop = std::max(stop, p.sourceEnd[k]);
                }
                w->sourceOffset = f->sourceOffset + from;
                // An English word's length is that of its own text, which
                // the English synthesizer reads: the characters it came from
                // may be more (or lie elsewhere) in a reversed copy.
                if (w->languageId != DRAVIK_LANGUAGE_ENGLISH) w->length = stop - from;
            }
        }
        if (f == last) break;
    }
}

bool FragmentPreparation::ReverseLatinRuns(const wchar_t* text, wchar_t* output, size_t length, int32_t* order) {
    bool arabic = false;
    size_t out = 0;
    size_t i = length;
    const auto put = [&](size_t from) {
        if (order) order[out] = static_cast<int32_t>(from);
        output[out++] = text[from];
    };
    while (i > 0) {
        const wchar_t c = text[i - 1];
        if (CountsAsArabicForReversal(c)) {
            put(i - 1);
            arabic = true;
            --i;
            continue;
        }
        // A run of other characters keeps its own left-to-right order. Blanks
        // at its ends stand between it and its Arabic neighbours, so they
        // change sides with it, as the Arabic characters do.
        size_t start = i - 1;
        while (start > 0 && !CountsAsArabicForReversal(text[start - 1])) --start;
        size_t coreStart = start, coreEnd = i;
        while (coreEnd > coreStart && IsBlank(text[coreEnd - 1])) --coreEnd;
        while (coreStart < coreEnd && IsBlank(text[coreStart])) ++coreStart;
        for (size_t k = i; k > coreEnd; --k) put(k - 1);
        for (size_t k = coreStart; k < coreEnd; ++k) put(k);
        for (size_t k = coreStart; k > start; --k) put(k - 1);
        i = start;
    }
    output[out] = L'\0';
    return arabic;
}

} // namespace sembrel
