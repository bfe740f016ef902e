#pragma once
// One voice's measurements: how a request went, and the medians over runs of
// each text (first audio, real-time factor, abort at the first audio) and of
// an abort in the middle of the paragraph.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d);
double Median(std::vector<double> v);

// When a request is to be aborted.
struct Abort {
    enum class When { Never, AtFirstAudio, At } when = When::Never;
    Clock::time_point at {}; // for At
};

// One request: what a speaking function reports.
struct Run {
    Clock::time_point requested, returned, firstAudio, abortRequested;
    uint64_t bytes = 0;
    bool abortWasRequested = false;
};

struct TextResult {
    double firstAudioMs = 0;
    double rtf = 0;
    double abortMs = 0;
    double audioSeconds = 0;
};

struct VoiceResult {
    bool ok = false;
    std::string error;
    double startMs = 0;
    std::vector<TextResult> texts;
    double midAbortMs = 0; // median of kMidAborts aborts in the middle of the paragraph
    std::string backEnd;   // what synthesizes the voice's speech
};

constexpr int kMidAborts = 20;

// Runs each text `runs` times in full and `runs` times aborted at its first
// audio, then the paragraph kMidAborts times aborted halfway through the
// time a full run takes. outputRate: the rate of the audio the voice writes.
void Measure(VoiceResult& result, int runs, int outputRate,
             const std::function<Run(const std::string& text, const Abort& abort)>& speak);

} // namespace bench
