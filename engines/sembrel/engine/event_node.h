#pragma once
// A word boundary or bookmark waiting to go to SAPI with the audio block it
// belongs to. The engine owns the list; the bookmark text belongs to the
// fragment it came from. The audio offset is a byte position in the output
// stream of the Speak call.
#include <cstdint>

struct EventNode {
    static constexpr int32_t kWordBoundary = 1;
    static constexpr int32_t kBookmark = 3;

    int32_t kind = kWordBoundary;
    int32_t sourcePosition = 0;
    int32_t length = 0;
    const wchar_t* text = nullptr;
    int64_t audioOffset = 0;
    EventNode* next = nullptr;
};

// One block of output audio with its events (0 to go on, 1 to stop; a block
// of no samples carries events alone): the voice object's OnAudio.
using AudioCallback = int32_t (*)(const int16_t* samples, uint32_t count, EventNode* first, void* context);
