// bench-speak: speaks the same texts through the host program's way of
// creating a voice (Sembrel's Dalo voice, through whichever MBROLA back end
// is installed and through the formant fallback, and its eSpeak voice) and
// through espeak-ng alone (its Persian voice, and its MBROLA voice on the
// same diphone database as Dalo), in one run, and prints for each: the
// voice's start time, the time from the request to the first audio, the
// real-time factor, the time from an abort request to the end of the
// request (at the first audio, and halfway through the paragraph), and peak
// memory. Each voice runs in a process of its own, so its peak memory is its
// own. The voices must be registered first (build/bin/speak-setup).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench/speak-bench/bench_site.h"
#include "bench/speak-bench/bench_texts.h"
#include "bench/speak-bench/espeak_runner.h"
#include "bench/speak-bench/measure.h"
#include "platform/sapi/fragment_builder.h"
#include "platform/sapi/voice_loader.h"
#include "platform/text/numbers.h"
#include "platform/text/utf.h"

namespace {

using bench::Abort;
using bench::Clock;
using bench::Ms;
using bench::Run;
using bench::TextResult;
using bench::VoiceResult;

// Whether this process runs the MBROLA program (a voice started it).
bool RunsMbrolaProgram() {
    const std::string self = std::to_string(getpid());
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string pid, command, state, parent;
        if (stat >> pid >> command >> state >> parent && parent == self && command == "(mbrola)") return true;
    }
    return false;
}

// A voice of Sembrel, by its name or its token's name; backEnd names what it
// speaks through when that is not the MBROLA program.
VoiceResult RunSembrel(const wchar_t* name, const char* backEnd, int runs) {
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
    result.backEnd = RunsMbrolaProgram() ? "MBROLA program" : backEnd;
    Measure(result, runs, static_cast<int>(wave.nSamplesPerSec), [&](const std::string& text, const Abort& abort) {
        auto fragments = kel::sapi::BuildTextFragments(kel::text::Utf8ToWide(text));
        bench::BenchSite site;
        if (abort.when == Abort::When::AtFirstAudio) site.AbortAtFirstAudio();
        if (abort.when == Abort::When::At) site.AbortAt(abort.at);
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

// The result travels from the child as lines of numbers.
std::string Encode(const VoiceResult& r) {
    std::string out = (r.ok ? "ok " : "error ") + kel::text::FormatDouble(r.startMs) + " " +
                      kel::text::FormatDouble(r.midAbortMs) + "\n";
    if (!r.ok) return out + r.error + "\n";
    out += r.backEnd + "\n";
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
    std::vector<double> head = fields(lines[0].substr(lines[0].find(' ') + 1));
    r.startMs = head.empty() ? 0 : head[0];
    r.midAbortMs = head.size() > 1 ? head[1] : 0;
    if (!r.ok) {
        r.error = lines.size() > 1 ? lines[1] : "unknown failure";
        return r;
    }
    r.backEnd = lines.size() > 1 ? lines[1] : "";
    for (size_t i = 2; i < lines.size(); ++i) {
        std::vector<double> v = fields(lines[i]);
        if (v.size() == 4) r.texts.push_back({v[0], v[1], v[2], v[3]});
    }
    return r;
}

// Runs one voice in a child process; its peak memory in MB comes back too.
VoiceResult InChild(const std::function<VoiceResult()>& body, double& peakMb) {
    int fds[2];
    peakMb = 0;
    VoiceResult failure;
    if (pipe(fds) != 0) {
        failure.error = "no pipe";
        return failure;
    }
    std::fflush(nullptr);
    pid_t child = fork();
    if (child < 0) {
        failure.error = "no child process";
        return failure;
    }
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
                        "Speaks the same Persian texts with the Dalo voice (through the MBROLA program when it is\n"
                        "installed, and through the formant fallback) and the eSpeak voice, all through the host,\n"
                        "and with espeak-ng alone (voices fa and mb-ir1); prints the median of N runs (default 3)\n"
                        "and of %d aborts halfway through the paragraph. Register the voices first with\n"
                        "build/bin/speak-setup.\n",
                        bench::kMidAborts);
            return a == "-h" || a == "--help" ? 0 : 2;
        }
    }

    struct Voice {
        const char* name;
        std::function<VoiceResult()> run;
        VoiceResult result;
        double peakMb = 0;
    } voices[] = {
        {"Dalo", [runs] { return RunSembrel(L"Kelmoro3-Dalo", "formant fallback", runs); }, {}, 0},
        {"Dalo formant",
         [runs] {
             setenv("KELMORO_NO_NONFREE", "1", 1);
             return RunSembrel(L"Kelmoro3-Dalo", "formant fallback", runs);
         },
         {}, 0},
        {"ESpeak", [runs] { return RunSembrel(L"Kelmoro3-ESpeak", "eSpeak through Sembrel", runs); }, {}, 0},
        {"espeak-ng fa", [runs] { return bench::RunEspeak("fa", runs); }, {}, 0},
        {"espeak-ng mb-ir1", [runs] { return bench::RunEspeak("mb-ir1", runs); }, {}, 0},
    };
    for (Voice& v : voices) v.result = InChild(v.run, v.peakMb);

    std::printf("bench-speak: median of %d runs; each voice in its own process\n\n", runs);
    std::printf("%-17s %-24s %10s %16s %10s\n", "voice", "speaks through", "start ms", "mid-abort ms", "peak MB");
    int failed = 0;
    for (const Voice& v : voices) {
        if (!v.result.ok) {
            std::printf("%-17s %s\n", v.name, v.result.error.c_str());
            ++failed;
            continue;
        }
        std::printf("%-17s %-24s %10.2f %16.3f %10.1f\n", v.name, v.result.backEnd.c_str(), v.result.startMs,
                    v.result.midAbortMs, v.peakMb);
    }
    std::printf("\n%-15s %-17s %15s %8s %10s %9s\n", "text", "voice", "first audio ms", "RTF", "abort ms", "audio s");
    const auto& texts = bench::Texts();
    for (size_t t = 0; t < texts.size(); ++t)
        for (const Voice& v : voices) {
            if (!v.result.ok || t >= v.result.texts.size()) continue;
            const TextResult& r = v.result.texts[t];
            std::printf("%-15s %-17s %15.2f %8.4f %10.3f %9.2f\n", texts[t].name.c_str(), v.name, r.firstAudioMs, r.rtf,
                        r.abortMs, r.audioSeconds);
        }
    return failed ? 1 : 0;
}
