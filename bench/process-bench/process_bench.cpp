// bench-process: whole programs side by side, as a user runs them:
//   /usr/bin/time -v build/bin/speak -f TEXT -o OUT.wav
//   /usr/bin/time -v espeak-ng -v fa -w OUT.wav -f TEXT
// on the same running Persian text of several lengths, in pairs whose order
// alternates, and prints per length the medians of: wall time (taken here, to
// the microsecond), CPU time (user and system, of the program and of every
// program it waited for), the peak memory /usr/bin/time reports (the largest
// single process) and the peaks of every process added up (speak and the
// MBROLA program it runs; read from /proc every millisecond). The voices must
// be registered first (build/bin/speak-setup).
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/process-bench/process_tree.h"
#include "bench/speak-bench/bench_texts.h"
#include "platform/text/numbers.h"

namespace {

namespace fs = std::filesystem;

double Median(std::vector<double> v) {
    if (v.empty()) return NAN;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// "Maximum resident set size (kbytes): N" of /usr/bin/time -v, in MB.
double TimeMaxRssMb(const std::string& report) {
    const std::string key = "Maximum resident set size (kbytes):";
    const size_t at = report.find(key);
    return at == std::string::npos ? NAN : std::atof(report.c_str() + at + key.size()) / 1024;
}

struct Figures {
    std::vector<double> wall, cpu, timeRss, summed;
    std::string programs;
    int failed = 0;
    std::string lastError;

    void Add(const bench::ProcessRun& r) {
        if (!r.ok) {
            ++failed;
            lastError = r.errorOutput.substr(0, 400);
            return;
        }
        wall.push_back(r.wallMs);
        cpu.push_back(r.cpuMs);
        timeRss.push_back(TimeMaxRssMb(r.errorOutput));
        summed.push_back(r.peakSumMb);
        std::string names;
        for (const std::string& p : r.programs) names += (names.empty() ? "" : "+") + p;
        if (names.size() > programs.size()) programs = names;
    }
};

struct Length {
    size_t words;
    Figures ours, espeak;
};

std::string Json(double v) {
    if (std::isnan(v)) return "null";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6g", v);
    return buffer;
}

int Usage(bool asked) {
    std::printf("Usage: bench-process [--pairs N] [--words N,N,...] [--json]\n"
                "Runs build/bin/speak -f TEXT -o OUT.wav against espeak-ng -v fa -w OUT.wav -f TEXT, each under\n"
                "/usr/bin/time -v, in N alternating pairs (default 11) per length (default 1,15,150,2000,20000\n"
                "words), and prints medians of wall time, CPU time and peak memory. Register the voices first\n"
                "with build/bin/speak-setup.\n");
    return asked ? 0 : 2;
}

} // namespace

int main(int argc, char** argv) {
    int pairs = 11;
    bool json = false;
    std::vector<size_t> lengths = {1, 15, 150, 2000, 20000};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--pairs" && i + 1 < argc) {
            auto n = kel::text::ToInteger(std::string(argv[++i]));
            if (!n || *n < 1) return Usage(false);
            pairs = static_cast<int>(*n);
        } else if (a == "--words" && i + 1 < argc) {
            lengths.clear();
            std::string list = argv[++i];
            for (size_t at = 0; at <= list.size();) {
                size_t end = list.find(',', at);
                if (end == std::string::npos) end = list.size();
                auto n = kel::text::ToInteger(list.substr(at, end - at));
                if (!n || *n < 1) return Usage(false);
                lengths.push_back(static_cast<size_t>(*n));
                at = end + 1;
            }
        } else if (a == "--json") {
            json = true;
        } else {
            return Usage(a == "-h" || a == "--help");
        }
    }

    const fs::path self = fs::canonical("/proc/self/exe");
    const std::string speak = (self.parent_path() / "speak").string();
    const fs::path scratch = fs::temp_directory_path() / ("bench-process-" + std::to_string(getpid()));
    fs::create_directories(scratch);
    const std::string text = (scratch / "text.txt").string(), ours = (scratch / "speak.wav").string(),
                      theirs = (scratch / "espeak.wav").string();

    std::vector<Length> results;
    for (size_t words : lengths) {
        std::ofstream(text, std::ios::binary | std::ios::trunc) << bench::RunningText(words);
        Length length {words, {}, {}};
        const std::vector<std::string> speakRun = {"/usr/bin/time", "-v", speak, "-f", text, "-o", ours};
        const std::vector<std::string> espeakRun = {"/usr/bin/time", "-v", "espeak-ng", "-v", "fa", "-w",
                                                    theirs,          "-f", text};
        for (int p = 0; p < pairs; ++p) {
            if (p % 2 == 0) {
                length.ours.Add(bench::RunWatched(speakRun));
                length.espeak.Add(bench::RunWatched(espeakRun));
            } else {
                length.espeak.Add(bench::RunWatched(espeakRun));
                length.ours.Add(bench::RunWatched(speakRun));
            }
        }
        results.push_back(length);
    }
    fs::remove_all(scratch);

    int failed = 0;
    if (json) {
        std::string out = "{\n  \"pairs\": " + std::to_string(pairs) + ",\n  \"lengths\": [";
        for (size_t i = 0; i < results.size(); ++i) {
            const Length& l = results[i];
            auto side = [](const Figures& f) {
                return "{\"wallMs\": " + Json(Median(f.wall)) + ", \"cpuMs\": " + Json(Median(f.cpu)) +
                       ", \"timeMaxRssMb\": " + Json(Median(f.timeRss)) + ", \"peakSumMb\": " + Json(Median(f.summed)) +
                       ", \"programs\": \"" + f.programs + "\", \"failed\": " + std::to_string(f.failed) + "}";
            };
            out += std::string(i ? "," : "") + "\n    {\"words\": " + std::to_string(l.words) +
                   ", \"speak\": " + side(l.ours) + ", \"espeak\": " + side(l.espeak) +
                   ", \"wallRatio\": " + Json(Median(l.ours.wall) / Median(l.espeak.wall)) + "}";
        }
        std::fputs((out + "\n  ]\n}\n").c_str(), stdout);
    } else {
        std::printf("bench-process: medians of %d alternating pairs\n\n", pairs);
        std::printf("%7s %-9s %9s %9s %11s %11s  %s\n", "words", "program", "wall ms", "CPU ms", "time-v MB",
                    "summed MB", "processes");
        for (const Length& l : results) {
            for (const auto& [name, f] : {std::pair {"speak", &l.ours}, std::pair {"espeak-ng", &l.espeak}}) {
                std::printf("%7zu %-9s %9.2f %9.2f %11.1f %11.1f  %s\n", l.words, name, Median(f->wall), Median(f->cpu),
                            Median(f->timeRss), Median(f->summed), f->programs.c_str());
                if (f->failed) std::printf("        %d runs failed: %s\n", f->failed, f->lastError.c_str());
            }
            std::printf("%7s %-9s %9.2f\n", "", "ratio", Median(l.ours.wall) / Median(l.espeak.wall));
        }
    }
    for (const Length& l : results) failed += l.ours.failed + l.espeak.failed;
    return failed ? 1 : 0;
}
