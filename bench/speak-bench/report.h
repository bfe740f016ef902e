#pragma once
// The medians bench-speak prints: as tables, or as one JSON document.
#include <string>
#include <vector>

#include "bench/speak-bench/analysis_bench.h"
#include "bench/speak-bench/bench_texts.h"
#include "bench/speak-bench/measure.h"

namespace bench {

struct TextResult {
    double firstAudioMs = kNone;
    double rtf = kNone; // time to speak the text over the length of its audio
    double abortFirstMs = kNone;
    double abortMidMs = kNone;
    double audioSeconds = kNone;
};

struct VoiceResult {
    std::string name;
    bool ok = false;
    std::string error;
    std::string backEnd;
    double startMs = kNone;
    double toFirstAudioMs = kNone; // from asking for the voice to the first audio of the first text
    double peakMb = kNone;
    std::vector<TextResult> texts; // in the order of the texts
};

// Medians over the samples of one voice's processes.
VoiceResult Summarise(const std::string& name, const std::vector<VoiceSample>& samples);

void PrintTables(int runs, const std::vector<BenchText>& texts, const std::vector<VoiceResult>& voices,
                 const std::vector<AnalysisResult>& analysis, const std::string& analysisError);
void PrintJson(int runs, const std::vector<BenchText>& texts, const std::vector<VoiceResult>& voices,
               const std::vector<AnalysisResult>& analysis, const std::string& analysisError);

} // namespace bench
