#include "engines/sembrel/engine/fragment_preparation.h"

#include <algorithm>
#include <cwchar>
#include <new>
#include <vector>

#include "engines/sembrel/engine/arabic_script.h"
#include "engines/sembrel/engine/prepared_fragment.h"
#include "engines/sembrel/engine/strip_markup.h"

namespace sembrel {
namespace {

constexpr size_t kNormalisationProbe = 50;

bool HasArabicLetter(const wchar_t* text, size_t length) {
    for (size_t i = 0; text && i < length; ++i)
        if (IsArabicScriptLetter(text[i])) return true;
    return false;
}

// Text that needs it goes to form KC. Only the start is probed, with the
// general punctuation and symbol blocks read as ".", so that joiners, marks
// of direction and the like alone never send a text through normalisation.
void NormaliseKc(CNormalization* normalization, wchar_t*& text, size_t& length) {
    if (!normalization || !normalization->IsLoaded() || length == 0) return;
    wchar_t probe[kNormalisationProbe];
    const size_t n = std::min(length, kNormalisationProbe);
    for (size_t i = 0; i < n; ++i) probe[i] = text[i] >= 0x2001 && text[i] <= 0x2FFF ? L'.' : text[i];
    if (normalization->IsNormalized(NormalizationKC, probe, static_cast<int32_t>(n))) return;
    wchar_t* normalised = normalization->Normalize(NormalizationKC, text, static_cast<int32_t>(length));
    if (!normalised) return; // a failed normalisation leaves the copy as it was
    delete[] text;
    text = normalised;
    length = std::wcslen(normalised);
}

void FreePrepared(PreparedFragment* fragment) {
    if (!fragment) return;
    delete[] fragment->text;
    delete fragment;
}

} // namespace

bool FragmentPreparation::LoadNormalization(const std::wstring& libraryPath) {
    normalization_ = std::make_unique<CNormalization>();
    return normalization_->Load(libraryPath.c_str());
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
                if (!scan.arabic && doReversing) {
                    auto* logical = new wchar_t[length + 1];
                    reversed = ReverseLatinRuns(p->text, logical, length);
                    delete[] p->text;
                    p->text = logical;
                }
                NormaliseKc(normalization_.get(), p->text, length);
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
                    wchar_t* stripped = StripMarkup(source, f->ulTextLen);
                    if (!stripped) throw std::bad_alloc();
                    delete[] p->text;
                    p->text = stripped;
                    length = std::wcslen(stripped);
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

bool FragmentPreparation::ReverseLatinRuns(const wchar_t* text, wchar_t* output, size_t length) {
    bool arabic = false;
    size_t out = 0;
    size_t i = length;
    while (i > 0) {
        const wchar_t c = text[i - 1];
        if (CountsAsArabicForReversal(c)) {
            output[out++] = c;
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
        for (size_t k = i; k > coreEnd; --k) output[out++] = text[k - 1];
        for (size_t k = coreStart; k < coreEnd; ++k) output[out++] = text[k];
        for (size_t k = coreStart; k > start; --k) output[out++] = text[k - 1];
        i = start;
    }
    output[out] = L'\0';
    return arabic;
}

} // namespace sembrel
