#pragma once
// One point of the utterance's pitch time line: a syllable's accent, a pause
// or a zero-length boundary at a break.
#include <cstdint>

namespace nsDSP {

namespace TargetType {
constexpr int32_t kSyllable = 1;
constexpr int32_t kPhraseFinal = 2;
constexpr int32_t kPause = 3;
constexpr int32_t kBoundary = 4;
// The kind a syllable gets when it carries no target.
constexpr int32_t kNone = -2;
} // namespace TargetType

struct F0Target {
    int32_t m_nWord = -1;     // -1 for pauses and boundaries
    int32_t m_nSyllable = -1; // index within the word; -1 for pauses and boundaries
    int32_t m_nType = 0;      // one of TargetType
    float m_fPosStart = 0.0f; // s from the utterance's start
    float m_fPosEnd = 0.0f;
    float m_fSpan = 0.0f;  // set by the pitch step
    float m_fValue = 0.0f; // Hz
    float m_fTime = 0.0f;  // s
    float m_fShape = 0.0f;
    float m_fSlope = 0.0f;    // Hz
    uint16_t m_nDuration = 0; // ms: the syllable's, or the pause's length
    uint16_t m_nOnset = 0;    // ms of the syllable before its nucleus
    uint16_t m_nCoda = 0;     // ms of the syllable after its nucleus
};

} // namespace nsDSP
