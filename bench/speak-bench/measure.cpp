#include "bench/speak-bench/measure.h"

#include <algorithm>

namespace bench {

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
    v.erase(std::remove_if(v.begin(), v.end(), [](double x) { return std::isnan(x); }), v.end());
    if (v.empty()) return kNone;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::vector<TextSample> MeasureTexts(const std::vector<BenchText>& texts, double bytesPerSecond,
                                     const SpeakFunction& speak) {
    std::vector<TextSample> samples;
    for (const BenchText& text : texts) {
        TextSample s;
        const Run full = speak(text.text, 0);
        s.totalMs = Ms(full.returned - full.requested);
        s.audioSeconds = static_cast<double>(full.bytes) / bytesPerSecond;
        if (full.bytes) s.firstAudioMs = Ms(full.firstAudio - full.requested);
        const Run first = speak(text.text, 1);
        if (first.abortWasAsked) s.abortFirstMs = Ms(first.returned - first.abortAsked);
        if (s.audioSeconds >= 2 * kMidAbortSeconds) {
            const Run mid = speak(text.text, static_cast<uint64_t>(kMidAbortSeconds * bytesPerSecond));
            if (mid.abortWasAsked) s.abortMidMs = Ms(mid.returned - mid.abortAsked);
        }
        samples.push_back(s);
    }
    return samples;
}

} // namespace bench
