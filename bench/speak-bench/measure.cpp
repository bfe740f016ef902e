#include "bench/speak-bench/measure.h"

#include <algorithm>

#include "bench/speak-bench/bench_texts.h"

namespace bench {

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void Measure(VoiceResult& result, int runs, int outputRate,
             const std::function<Run(const std::string&, const Abort&)>& speak) {
    const std::string* paragraph = nullptr;
    double paragraphMs = 0;
    for (const BenchText& text : Texts()) {
        std::vector<double> first, rtf, abort, seconds, total;
        for (int i = 0; i < runs; ++i) {
            Run r = speak(text.text, Abort {});
            const double s = double(r.bytes) / 2 / outputRate;
            seconds.push_back(s);
            total.push_back(Ms(r.returned - r.requested));
            if (r.bytes) {
                first.push_back(Ms(r.firstAudio - r.requested));
                rtf.push_back(Ms(r.returned - r.requested) / 1000 / s);
            }
            Run a = speak(text.text, Abort {Abort::When::AtFirstAudio, {}});
            if (a.abortWasRequested) abort.push_back(Ms(a.returned - a.abortRequested));
        }
        result.texts.push_back({Median(first), Median(rtf), Median(abort), Median(seconds)});
        if (text.name.rfind("paragraph", 0) == 0) {
            paragraph = &text.text;
            paragraphMs = Median(total);
        }
    }
    if (!paragraph) return;
    std::vector<double> mid;
    for (int i = 0; i < kMidAborts; ++i) {
        const Clock::time_point now = Clock::now();
        const auto half = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(paragraphMs / 2));
        Run r = speak(*paragraph, Abort {Abort::When::At, now + half});
        if (r.abortWasRequested) mid.push_back(Ms(r.returned - r.abortRequested));
    }
    result.midAbortMs = Median(mid);
}

} // namespace bench
