#pragma once
// Fragment preparation: SAPI's fragments of one request become the text
// analysis's fragment list: cleaned copies in logical order, normalised to
// form KC where needed, markup stripped, and a lone letter marked to be
// spelled out. It owns the binding of the normalisation library.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "dravik/dravik.h"
#include "engines/sembrel/engine/host_mode.h"
#include "engines/sembrel/engine/normalization.h"
#include "platform/sapi/sapi_types.h"

namespace sembrel {

// What one look over a request finds before anything is copied.
struct RequestScan {
    size_t count = 0;       // fragments
    uint64_t speakable = 0; // characters of the fragments to speak, spell or parse
    bool arabic = false;    // one of them holds an Arabic-script letter
};

class FragmentPreparation {
public:
    // Loads the normalisation library; false, with why in error, when it
    // cannot be loaded.
    bool LoadNormalization(const std::wstring& libraryPath, std::string& error);
    void Release() { normalization_.reset(); }

    static RequestScan Scan(const SPVTEXTFRAG* first);
    // The analysis's list for the request, in the order the analysis reads
    // it; null when it could not be allocated. Free it with Free.
    TextFragment* Prepare(const SPVTEXTFRAG* first, const RequestScan& scan, bool doReversing, HostMode hostMode);
    static void Free(TextFragment* first);

    // Turns text in visual order back into logical order: read from its end,
    // Arabic-script characters one by one, every run of other characters in
    // its own order (the blanks at its ends change sides with it). output has
    // room for length + 1 characters; true when a character counted as
    // Arabic script.
    // order, when given, receives for each output character the index of
    // the input character it is.
    static bool ReverseLatinRuns(const wchar_t* text, wchar_t* output, size_t length, int32_t* order = nullptr);

    // Puts the word nodes of a sentence's fragments back on the caller's
    // text: a word's offset and length in a reversed or normalised copy
    // become those of the characters it was read from. An English word
    // keeps the length of its text, which is what the English voice reads.
    static void MapWordsToSource(TextFragment* first, TextFragment* last);

private:
    std::unique_ptr<CNormalization> normalization_;
};

} // namespace sembrel
