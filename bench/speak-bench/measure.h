#pragma once
// One voice's measurements in one process: its start, and per text a run in
// full (first audio, time, audio length), a run aborted at its first audio
// and, when its audio is long enough, one aborted a fixed time into it.
// Medians over the processes are taken by the caller.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bench/speak-bench/bench_texts.h"

namespace bench {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d);
// The median of the numbers that are not NaN; NaN when there is none.
double Median(std::vector<double> v);
inline constexpr double kNone = NAN;

// Where in the audio the abort of the middle runs is asked for.
inline constexpr double kMidAbortSeconds = 2.5;

// One request as a speaking function reports it.
struct Run {
    Clock::time_point requested, returned, firstAudio, abortAsked;
    uint64_t bytes = 0;
    bool abortWasAsked = false;
};

// Speaks text, asking for an abort once abortAtByte bytes came (0: never).
using SpeakFunction = std::function<Run(const std::string& text, uint64_t abortAtByte)>;

struct TextSample {
    double firstAudioMs = kNone;
    double totalMs = kNone;
    double audioSeconds = 0;
    double abortFirstMs = kNone; // from the abort asked at the first audio to the return
    double abortMidMs = kNone;   // the same at kMidAbortSeconds of audio
};

struct VoiceSample {
    bool ok = false;
    std::string error;
    std::string backEnd; // what synthesizes the voice's speech
    double startMs = kNone;
    double peakMb = kNone; // the process and the programs it started
    std::vector<TextSample> texts;
};

// bytesPerSecond: of the audio the voice writes.
std::vector<TextSample> MeasureTexts(const std::vector<BenchText>& texts, double bytesPerSecond,
                                     const SpeakFunction& speak);

} // namespace bench
