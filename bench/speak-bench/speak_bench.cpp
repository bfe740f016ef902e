// bench-speak: speaks the same texts through the host program's way of
// creating a voice (Sembrel's Dalo voice and its eSpeak voice) and through
// espeak-ng's Persian voice alone, in one run, and prints for each: the voice's start time,
// the time from the request to the first audio, the real-time factor, the
// time from an abort request to the end of the request, and peak memory.
// Each voice runs in a process of its own, so its peak memory is its own.
// The voices must be registered first (build/bin/speak-setup).
#include <espeak-ng/speak_lib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench/speak-bench/bench_site.h"
#include "bench/speak-bench/bench_texts.h"
#include "platform/sapi/fragment_builder.h"
#include "platform/sapi/voice_loader.h"
#include "platform/text/numbers.h"
#include "platform/text/utf.h"

namespace {

using bench::Clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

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
};

// One request: what a speaking function reports.
struct Run {
    Clock::time_point requested, returned, firstAudio, abortRequested;
    uint64_t bytes = 0;
    bool abortWasRequested = false;
};

// Runs each text `runs` times in full and `runs` times aborted at its first audio.
void Measure(VoiceResult& result, int runs, const std::function<Run(const std::string&, bool)>& speak) {
    for (const bench::BenchText& text : bench::Texts()) {
        std::vector<double> first, rtf, abort, seconds;
        for (int i = 0; i < runs; ++i) {
            Run r = speak(text.text, false);
            const double s = double(r.bytes) / 2 / 22050;
            seconds.push_back(s);
            if (r.bytes) {
                first.push_back(Ms(r.firstAudio - r.requested));
                rtf.push_back(Ms(r.returned - r.requested) / 1000 / s);
            }
            Run a = speak(text.text, true);
            if (a.abortWasRequested) abort.push_back(Ms(a.returned - a.abortRequested));
        }
        result.texts.push_back({Median(first), Median(rtf), Median(abort), Median(seconds)});
    }
}

// A voice of Sembrel, by its name or its token's name.
VoiceResult RunSembrel(const wchar_t* name, int runs) {
    VoiceResult result;
    const Clock::time_point t0 = Clock::now();
    kel::sapi::Voice voice;
    std::wstring error;
    HRESULT hr = kel::sapi::CreateVoice(name, voice, error);
    result.startMs = Ms(Clock::now() - t0);
    if (hr != S_OK) {
        result.error = "the voice " + kel::text::WideToUtf8(name) + " did not start (" + kel::text::WideToUtf8(error) +
                       "); register it with build/bin/speak-setup";
        return result;
    }
    GUID formatId {};
    WAVEFORMATEX* format = nullptr;
    if (FAILED(voice.engine->GetOutputFormat(&SPDFID_WaveFormatEx, nullptr, &formatId, &format)) || !format) {
        result.error = "the voice gave no output format";
        return result;
    }
    WAVEFORMATEX wave = *format;
    CoTaskMemFree(format);
    Measure(result, runs, [&](const std::string& text, bool abort) {
        auto fragments = kel::sapi::BuildTextFragments(kel::text::Utf8ToWide(text));
        bench::BenchSite site;
        if (abort) site.AbortAtFirstAudio();
        Run r;
        r.requested = Clock::now();
        voice.engine->Speak(0, formatId, &wave, fragments->First(), &site);
        r.returned = Clock::now();
        r.firstAudio = site.FirstAudio();
        r.abortRequested = site.AbortRequested();
        r.abortWasRequested = site.AbortWasRequested();
        r.bytes = site.Bytes();
        return r;
    });
    result.ok = true;
    return result;
}

struct EspeakRun {
    Run* run = nullptr;
    bool abortAtFirstAudio = false;
};

int OnEspeakAudio(short* samples, int count, espeak_EVENT* events) {
    auto* state = events ? static_cast<EspeakRun*>(events->user_data) : nullptr;
    if (!state) return 0;
    Run& r = *state->run;
    if (r.abortWasRequested) return 1;
    if (samples && count > 0) {
        if (r.bytes == 0) {
            r.firstAudio = Clock::now();
            if (state->abortAtFirstAudio) {
                r.abortRequested = r.firstAudio;
                r.abortWasRequested = true;
            }
        }
        r.bytes += static_cast<uint64_t>(count) * 2;
    }
    return r.abortWasRequested ? 1 : 0;
}

VoiceResult RunEspeak(int runs) {
    VoiceResult result;
    const Clock::time_point t0 = Clock::now();
    const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 100, nullptr, espeakINITIALIZE_DONT_EXIT);
    const bool voiceSet = rate > 0 && (espeak_SetVoiceByName("fa") == EE_OK || espeak_SetVoiceByName("persian") == EE_OK);
    result.startMs = Ms(Clock::now() - t0);
    if (!voiceSet) {
        result.error = "espeak-ng did not start with its Persian voice";
        return result;
    }
    if (rate != 22050) {
        result.error = "espeak-ng speaks at " + std::to_string(rate) + " Hz, not 22,050";
        return result;
    }
    espeak_SetSynthCallback(&OnEspeakAudio);
    Measure(result, runs, [&](const std::string& text, bool abort) {
        Run r;
        EspeakRun state {&r, abort};
        r.requested = Clock::now();
        espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &state);
        r.returned = Clock::now();
        return r;
    });
    result.ok = true;
    return result;
}

// The result travels from the child as lines of numbers.
std::string Encode(const VoiceResult& r) {
    std::string out = (r.ok ? "ok " : "error ") + kel::text::FormatDouble(r.startMs) + "\n";
    if (!r.ok) return out + r.error + "\n";
    for (const TextResult& t : r.texts)
        out += kel::text::FormatDouble(t.firstAudioMs) + " " + kel::text::FormatDouble(t.rtf) + " " +
               kel::text::FormatDouble(t.abortMs) + " " + kel::text::FormatDouble(t.audioSeconds) + "\n";
    return out;
}

VoiceResult Decode(const std::string& text) {
    VoiceResult r;
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    if (lines.empty()) {
        r.error = "the measuring process ended without a result";
        return r;
    }
    auto fields = [](const std::string& line) {
        std::vector<double> v;
        for (size_t at = 0; at < line.size();) {
            size_t end = line.find(' ', at);
            if (end == std::string::npos) end = line.size();
            v.push_back(kel::text::ToDouble(line.substr(at, end - at)).value_or(0));
            at = end + 1;
        }
        return v;
    };
    r.ok = lines[0].rfind("ok ", 0) == 0;
    r.startMs = kel::text::ToDouble(lines[0].substr(lines[0].find(' ') + 1)).value_or(0);
    if (!r.ok) {
        r.error = lines.size() > 1 ? lines[1] : "unknown failure";
        return r;
    }
    for (size_t i = 1; i < lines.size(); ++i) {
        std::vector<double> v = fields(lines[i]);
        if (v.size() == 4) r.texts.push_back({v[0], v[1], v[2], v[3]});
    }
    return r;
}

// Runs one voice in a child process; its peak memory in MB comes back too.
VoiceResult InChild(const std::function<VoiceResult()>& body, double& peakMb) {
    int fds[2];
    peakMb = 0;
    if (pipe(fds) != 0) return VoiceResult {false, "no pipe", 0, {}};
    std::fflush(nullptr);
    pid_t child = fork();
    if (child < 0) return VoiceResult {false, "no child process", 0, {}};
    if (child == 0) {
        close(fds[0]);
        std::string out = Encode(body());
        for (size_t at = 0; at < out.size();) {
            ssize_t n = write(fds[1], out.data() + at, out.size() - at);
            if (n <= 0) break;
            at += static_cast<size_t>(n);
        }
        close(fds[1]);
        _exit(0);
    }
    close(fds[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    rusage usage {};
    wait4(child, &status, 0, &usage);
    peakMb = double(usage.ru_maxrss) / 1024;
    return Decode(text);
}

} // namespace

int main(int argc, char** argv) {
    int runs = 3;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc) {
            runs = std::max(1, static_cast<int>(kel::text::ToInteger(std::string(argv[++i])).value_or(3)));
        } else {
            std::printf("Usage: bench-speak [--runs N]\n"
                        "Speaks the same Persian texts with the Dalo and eSpeak voices (through the host) and with\n"
                        "espeak-ng's Persian voice alone; prints the median of N runs (default 3). Register the\n"
                        "voices first with build/bin/speak-setup.\n");
            return a == "-h" || a == "--help" ? 0 : 2;
        }
    }

    struct Voice {
        const char* name;
        VoiceResult result;
        double peakMb = 0;
    } voices[] = {{"Dalo", {}, 0}, {"ESpeak", {}, 0}, {"espeak-ng fa", {}, 0}};
    voices[0].result = InChild([runs] { return RunSembrel(L"Kelmoro3-Dalo", runs); }, voices[0].peakMb);
    voices[1].result = InChild([runs] { return RunSembrel(L"Kelmoro3-ESpeak", runs); }, voices[1].peakMb);
    voices[2].result = InChild([runs] { return RunEspeak(runs); }, voices[2].peakMb);

    std::printf("bench-speak: median of %d runs; audio at 22,050 Hz; each voice in its own process\n\n", runs);
    std::printf("%-14s %10s %12s\n", "voice", "start ms", "peak MB");
    int failed = 0;
    for (const Voice& v : voices) {
        if (!v.result.ok) {
            std::printf("%-14s %s\n", v.name, v.result.error.c_str());
            ++failed;
            continue;
        }
        std::printf("%-14s %10.2f %12.1f\n", v.name, v.result.startMs, v.peakMb);
    }
    std::printf("\n%-15s %-14s %15s %8s %10s %9s\n", "text", "voice", "first audio ms", "RTF", "abort ms", "audio s");
    const auto& texts = bench::Texts();
    for (size_t t = 0; t < texts.size(); ++t)
        for (const Voice& v : voices) {
            if (!v.result.ok || t >= v.result.texts.size()) continue;
            const TextResult& r = v.result.texts[t];
            std::printf("%-15s %-14s %15.2f %8.4f %10.2f %9.2f\n", texts[t].name.c_str(), v.name, r.firstAudioMs, r.rtf,
                        r.abortMs, r.audioSeconds);
        }
    return failed ? 1 : 0;
}
