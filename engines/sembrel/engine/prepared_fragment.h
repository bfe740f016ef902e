#pragma once
// One fragment of a request as the engine hands it to the text analysis: the
// analysis sees the TextFragment at its start; the engine keeps beside it its
// own copy of SAPI's fragment state (whose action it may rewrite: markup
// becomes speech, a lone letter is spelled out) and the cleaned text it owns.
#include <type_traits>

#include "dravik/dravik.h"
#include "platform/sapi/sapi_types.h"

namespace sembrel {

struct PreparedFragment {
    TextFragment fragment;       // must stay first: the analysis hands this back
    FragmentState analysisState; // what the analysis reads: the action
    SPVSTATE state;
    wchar_t* text; // the cleaned copy, closed by a null character
    bool done;     // a bookmark sent or a silence spoken by a route
    // For each character of text, where it came from in the fragment's own
    // text, and one past the last character there it stands for (marks
    // folded into it count with it); null when they are the same places
    // (nothing was reversed or normalised into another length).
    int32_t* sourceMap;
    int32_t* sourceEnd;

    void SetAction(SPVACTIONS action) {
        state.eAction = action;
        analysisState.eAction = action;
    }
};

static_assert(std::is_standard_layout_v<PreparedFragment>, "a TextFragment must lead to its PreparedFragment");

// The prepared fragment a TextFragment of the engine's list belongs to.
inline PreparedFragment& Prepared(TextFragment* fragment) { return *reinterpret_cast<PreparedFragment*>(fragment); }

} // namespace sembrel
