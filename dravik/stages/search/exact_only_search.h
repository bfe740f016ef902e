#pragma once
// Makes the lexicon engine's searches exact-only for one scope and puts the
// flag back as it was when the scope ends, by return or by exception, so a
// failed look-up never leaves later words unable to segment.
#include <cstdint>

#include "dravik/shared/lexicon/lexicon_engine.h"

namespace Dravik {

class CExactOnlySearch {
public:
    explicit CExactOnlySearch(CLexiconEngine& engine) : engine_(engine), previous_(engine.GetSearchFlag()) {
        engine_.SetSearchFlag(1);
    }
    ~CExactOnlySearch() { engine_.SetSearchFlag(previous_); }
    CExactOnlySearch(const CExactOnlySearch&) = delete;
    CExactOnlySearch& operator=(const CExactOnlySearch&) = delete;

private:
    CLexiconEngine& engine_;
    uint8_t previous_;
};

} // namespace Dravik
