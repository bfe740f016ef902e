#include "bench/speak-bench/report.h"

#include <cstdio>

namespace bench {
namespace {

std::string Number(double v, int decimals) {
    if (std::isnan(v)) return "-";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    return buffer;
}

std::string JsonNumber(double v) {
    if (std::isnan(v)) return "null";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6g", v);
    return buffer;
}

std::string JsonText(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            out += buffer;
            continue;
        }
        out += c;
    }
    return out + "\"";
}

} // namespace

VoiceResult Summarise(const std::string& name, const std::vector<VoiceSample>& samples) {
    VoiceResult r;
    r.name = name;
    std::vector<double> start, toFirst, peak;
    size_t texts = 0;
    for (const VoiceSample& s : samples) {
        if (!s.ok) {
            r.error = s.error;
            continue;
        }
        r.ok = true;
        r.backEnd = s.backEnd;
        start.push_back(s.startMs);
        if (!s.texts.empty()) toFirst.push_back(s.startMs + s.texts.front().firstAudioMs);
        peak.push_back(s.peakMb);
        texts = std::max(texts, s.texts.size());
    }
    r.startMs = Median(start);
    r.toFirstAudioMs = Median(toFirst);
    r.peakMb = Median(peak);
    for (size_t t = 0; t < texts; ++t) {
        std::vector<double> first, rtf, abortFirst, abortMid, seconds;
        for (const VoiceSample& s : samples) {
            if (!s.ok || t >= s.texts.size()) continue;
            const TextSample& x = s.texts[t];
            first.push_back(x.firstAudioMs);
            rtf.push_back(x.audioSeconds > 0 ? x.totalMs / 1000 / x.audioSeconds : kNone);
            abortFirst.push_back(x.abortFirstMs);
            abortMid.push_back(x.abortMidMs);
            seconds.push_back(x.audioSeconds);
        }
        r.texts.push_back({Median(first), Median(rtf), Median(abortFirst), Median(abortMid), Median(seconds)});
    }
    return r;
}

void PrintTables(int runs, const std::vector<BenchText>& texts, const std::vector<VoiceResult>& voices,
                 const std::vector<AnalysisResult>& analysis, const std::string& analysisError) {
    std::printf("bench-speak: medians of %d processes per voice, the voices taking turns\n\n", runs);
    std::printf("%-17s %-24s %10s %13s %10s\n", "voice", "speaks through", "start ms", "to 1st audio", "peak MB");
    const VoiceResult* fa = nullptr;
    for (const VoiceResult& v : voices)
        if (v.ok && v.name == "espeak-ng fa") fa = &v;
    for (const VoiceResult& v : voices) {
        if (!v.ok) {
            std::printf("%-17s %s\n", v.name.c_str(), v.error.c_str());
            continue;
        }
        std::printf("%-17s %-24s %10s %13s %10s", v.name.c_str(), v.backEnd.c_str(), Number(v.startMs, 2).c_str(),
                    Number(v.toFirstAudioMs, 2).c_str(), Number(v.peakMb, 1).c_str());
        if (fa && &v != fa) std::printf("   %s x espeak-ng fa", Number(v.toFirstAudioMs / fa->toFirstAudioMs, 2).c_str());
        std::printf("\n");
    }
    std::printf("\n%-14s %6s %-17s %9s %8s %11s %11s %9s\n", "text", "words", "voice", "first ms", "RTF", "abort@1st",
                "abort@2.5s", "audio s");
    for (size_t t = 0; t < texts.size(); ++t)
        for (const VoiceResult& v : voices) {
            if (!v.ok || t >= v.texts.size()) continue;
            const TextResult& r = v.texts[t];
            std::printf("%-14s %6zu %-17s %9s %8s %11s %11s %9s\n", texts[t].name.c_str(), texts[t].words,
                        v.name.c_str(), Number(r.firstAudioMs, 2).c_str(), Number(r.rtf, 4).c_str(),
                        Number(r.abortFirstMs, 3).c_str(), Number(r.abortMidMs, 3).c_str(),
                        Number(r.audioSeconds, 2).c_str());
        }
    std::printf("\nanalysis (libdravik.so, VeskWords; medians of %d runs or more, at least 20,000 words in all)\n",
                runs);
    if (!analysisError.empty()) std::printf("  %s\n", analysisError.c_str());
    std::printf("%10s %12s %14s %12s %16s\n", "words", "ms", "words/s", "CPU ms", "words/CPU s");
    for (const AnalysisResult& a : analysis)
        std::printf("%10zu %12s %14s %12s %16s\n", a.words, Number(a.ms, 2).c_str(),
                    Number(a.wordsPerSecond, 0).c_str(), Number(a.cpuMs, 2).c_str(),
                    Number(a.wordsPerCpuSecond, 0).c_str());
}

void PrintJson(int runs, const std::vector<BenchText>& texts, const std::vector<VoiceResult>& voices,
               const std::vector<AnalysisResult>& analysis, const std::string& analysisError) {
    std::string out = "{\n  \"runs\": " + std::to_string(runs) + ",\n  \"voices\": [";
    for (size_t i = 0; i < voices.size(); ++i) {
        const VoiceResult& v = voices[i];
        out += std::string(i ? "," : "") + "\n    {\"name\": " + JsonText(v.name) +
               ", \"ok\": " + (v.ok ? "true" : "false") + ", \"error\": " + JsonText(v.error) +
               ", \"backEnd\": " + JsonText(v.backEnd) + ", \"startMs\": " + JsonNumber(v.startMs) + ", \"toFirstAudioMs\": " + JsonNumber(v.toFirstAudioMs) +
               ", \"peakMb\": " + JsonNumber(v.peakMb) + ",\n     \"texts\": [";
        for (size_t t = 0; t < v.texts.size() && t < texts.size(); ++t) {
            const TextResult& r = v.texts[t];
            out += std::string(t ? "," : "") + "\n      {\"text\": " + JsonText(texts[t].name) +
                   ", \"words\": " + std::to_string(texts[t].words) +
                   ", \"firstAudioMs\": " + JsonNumber(r.firstAudioMs) + ", \"rtf\": " + JsonNumber(r.rtf) +
                   ", \"abortFirstMs\": " + JsonNumber(r.abortFirstMs) +
                   ", \"abortMidMs\": " + JsonNumber(r.abortMidMs) +
                   ", \"audioSeconds\": " + JsonNumber(r.audioSeconds) + "}";
        }
        out += "]}";
    }
    out += "\n  ],\n  \"analysis\": {\"error\": " + JsonText(analysisError) + ", \"runs\": [";
    for (size_t i = 0; i < analysis.size(); ++i)
        out += std::string(i ? "," : "") + "\n    {\"words\": " + std::to_string(analysis[i].words) +
               ", \"ms\": " + JsonNumber(analysis[i].ms) +
               ", \"wordsPerSecond\": " + JsonNumber(analysis[i].wordsPerSecond) +
               ", \"cpuMs\": " + JsonNumber(analysis[i].cpuMs) +
               ", \"wordsPerCpuSecond\": " + JsonNumber(analysis[i].wordsPerCpuSecond) + "}";
    out += "\n  ]}\n}\n";
    std::fputs(out.c_str(), stdout);
}

} // namespace bench
