#pragma once
// Where a sentence too long for the stages stops being its own. The words on
// either side of a cut are read with what stands around them: the tokens
// after the cut go on into the sentence as context, and the next sentence
// starts as far before the cut, its words there read again only as context.
// Every rule of the stages looks at most a template's length to either side
// of a word, so a word reads the same wherever a cut falls.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "dravik/shared/pipeline/stage_interfaces.h"

namespace Dravik {

class CSentenceCut {
public:
    // The characters on either side of a cut that are read as context.
    static constexpr int32_t kContextLength = 64;

    // Whether a sentence of ownWords ends for its length alone before a
    // token, a blank or not. One longer than 1,000 words (a table row or a
    // line of code without a full stop) is cut at its next blank, one with
    // no blank at all at any token once it is twice as long: no stage ever
    // takes more than a bounded sentence.
    static bool TooLong(size_t ownWords, bool beforeBlank) {
        return ownWords >= 2000 || (ownWords >= 1000 && beforeBlank);
    }

    // A token of the chunk starts at start; language is the running language
    // before it.
    void Token(int32_t start, int16_t language) { starts_.push_back({start, language}); }
    bool HasTokens() const { return !starts_.empty(); }
    // The sentence is the chunk's own up to the character at.
    void Make(int32_t at);
    bool Made() const { return at_ >= 0; }
    // Whether the context after the cut reaches the character at.
    bool ContextEndsBefore(int32_t at) const { return at - at_ >= kContextLength; }
    // The cut, with where the next sentence starts.
    TokenDetectionResult Result() const;

private:
    struct Start {
        int32_t at;
        int16_t language;
    };
    std::vector<Start> starts_;
    size_t beforeCut_ = 0; // tokens that start before the cut
    int32_t at_ = -1;
};

} // namespace Dravik
