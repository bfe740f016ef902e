#pragma once
// An English word, or a bookmark among English words, waiting on the MBROLA
// route for the English synthesizer. The engine allocates and frees it; the
// text belongs to the word node or fragment it came from.
#include <cstdint>

#include "platform/sapi/sapi_types.h"

struct EnglishItem {
    EnglishItem* next = nullptr;
    SPVSTATE state {}; // its fragment's state: eAction tells a word (speak) from a bookmark
    const wchar_t* text = nullptr;
    int32_t length = 0;
    int32_t sourceOffset = 0; // in the caller's text
};
