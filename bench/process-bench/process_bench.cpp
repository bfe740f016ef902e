// bench-process: whole programs side by side, as a user runs them:
//   build/bin/speak --voice Dalo -f TEXT -o OUT.wav     (and Feru)
//   espeak-ng -v mb-ir1 -w OUT.wav -f TEXT              (and -v fa)
// on the same texts: running Persian prose of several lengths and a paragraph
// of dates, numbers and English words. The four run in rounds, each round in
// another order, and the medians of the rounds are printed per text: wall
// time (taken here, to the microsecond), CPU time (user and system of the
// program and every program it waited for: speak's and espeak-ng's MBROLA
// program), peak memory (each process's peak read from /proc every
// millisecond, added up over the program and the programs it started), and
// our voices' figures over each peer's. The voices must be registered first
// (build/bin/speak-setup).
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

// One program of the comparison.
struct Program {
    std::string name; // as the table shows it
    bool ours;        // speak, or espeak-ng
    std::string voice;
};

const Program kPrograms[] = {
    {"Dalo", true, "Dalo"},
    {"Feru", true, "Feru"},
    {"mb-ir1", false, "mb-ir1"},
    {"fa", false, "fa"},
};

struct Figures {
    std::vector<double> wall, cpu, summed, largest, audio;
    std::string programs;
    int failed = 0;
    std::string lastError;

    void Add(const bench::ProcessRun& r, double audioSeconds) {
        if (!r.ok) {
            ++failed;
            lastError = r.errorOutput.substr(0, 400);
            return;
        }
        wall.push_back(r.wallMs);
        cpu.push_back(r.cpuMs);
        summed.push_back(r.peakSumMb);
        largest.push_back(r.largestPeakMb);
        audio.push_back(audioSeconds);
        std::string names;
        for (const std::string& p : r.programs) names += (names.empty() ? "" : "+") + p;
        if (names.size() > programs.size()) programs = names;
    }
};

struct Text {
    std::string name;
    size_t words = 0;
    std::string text;
    Figures figures[std::size(kPrograms)];
};

// Seconds of audio in a 16-bit mono WAV file, from its size.
double AudioSeconds(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char header[44] = {};
    if (!in.read(header, sizeof header)) return NAN;
    uint32_t rate = 0;
    for (int i = 0; i < 4; ++i) rate |= uint32_t(static_cast<unsigned char>(header[24 + i])) << (8 * i);
    std::error_code error;
    const auto size = fs::file_size(path, error);
    return error || rate == 0 ? NAN : (static_cast<double>(size) - 44) / 2 / rate;
}

std::string Json(double v) {
    if (std::isnan(v)) return "null";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6g", v);
    return buffer;
}

std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

int Usage(bool asked) {
    std::printf(
        "Usage: bench-process [--pairs N] [--words N,N,...] [--no-mixed] [--english-every N] [--json]\n"
        "Runs build/bin/speak with Dalo and Feru and espeak-ng with mb-ir1 and fa on the same texts, in N\n"
        "rounds (default 11) whose order changes from round to round, and prints per text the medians of\n"
        "wall time, CPU time (with the programs each waited for) and peak memory summed over the\n"
        "processes, with our voices over each peer. Texts: running prose of 1, 15, 150, 2,000 and 20,000\n"
        "words (--words), 20,000 words with an English word in every 1,000 (--english-every N for another\n"
        "spacing, 0 for none) and a paragraph of dates, numbers and English words (--no-mixed leaves it\n"
        "out). Register the voices first with build/bin/speak-setup.\n");
    return asked ? 0 : 2;
}

std::vector<size_t> ParseList(const std::string& list, bool& ok) {
    std::vector<size_t> values;
    ok = true;
    for (size_t at = 0; at <= list.size();) {
        size_t end = list.find(',', at);
        if (end == std::string::npos) end = list.size();
        auto n = kel::text::ToInteger(list.substr(at, end - at));
        if (!n || *n < 1) ok = false;
        if (n) values.push_back(static_cast<size_t>(*n));
        at = end + 1;
    }
    return values;
}

} // namespace

int main(int argc, char** argv) {
    int rounds = 11;
    bool json = false, mixed = true;
    size_t englishEvery = 1000;
    std::vector<size_t> lengths = {1, 15, 150, 2000, 20000};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--pairs" && i + 1 < argc) {
            auto n = kel::text::ToInteger(std::string(argv[++i]));
            if (!n || *n < 1) return Usage(false);
            rounds = static_cast<int>(*n);
        } else if (a == "--words" && i + 1 < argc) {
            bool ok = false;
            lengths = ParseList(argv[++i], ok);
            if (!ok) return Usage(false);
        } else if (a == "--english-every" && i + 1 < argc) {
            auto n = kel::text::ToInteger(std::string(argv[++i]));
            if (!n || *n < 0) return Usage(false);
            englishEvery = static_cast<size_t>(*n);
        } else if (a == "--no-mixed") {
            mixed = false;
        } else if (a == "--json") {
            json = true;
        } else {
            return Usage(a == "-h" || a == "--help");
        }
    }

    std::vector<Text> texts;
    for (size_t words : lengths) texts.push_back({std::to_string(words), words, bench::RunningText(words), {}});
    if (englishEvery > 0) {
        const size_t words = 20000;
        texts.push_back({"20000+en", words, bench::RunningText(words, englishEvery), {}});
    }
    if (mixed) texts.push_back({"mixed", 60, bench::MixedParagraph(), {}});

    const fs::path self = fs::canonical("/proc/self/exe");
    const std::string speak = (self.parent_path() / "speak").string();
    const fs::path scratch = fs::temp_directory_path() / ("bench-process-" + std::to_string(getpid()));
    fs::create_directories(scratch);
    const std::string textFile = (scratch / "text.txt").string(), wav = (scratch / "out.wav").string();

    const std::string loadBefore = LoadAverage();
    for (Text& t : texts) {
        std::ofstream(textFile, std::ios::binary | std::ios::trunc) << t.text;
        for (int r = 0; r < rounds; ++r) {
            // Each round starts with the next program, and every other round runs backwards.
            for (size_t k = 0; k < std::size(kPrograms); ++k) {
                size_t p = (k + static_cast<size_t>(r)) % std::size(kPrograms);
                if (r % 2) p = std::size(kPrograms) - 1 - p;
                const Program& program = kPrograms[p];
                const std::vector<std::string> command =
                    program.ours
                        ? std::vector<std::string> {speak, "--voice", program.voice, "-f", textFile, "-o", wav}
                        : std::vector<std::string> {"espeak-ng", "-v", program.voice, "-w", wav, "-f", textFile};
                const bench::ProcessRun run = bench::RunWatched(command);
                t.figures[p].Add(run, AudioSeconds(wav));
            }
        }
    }
    fs::remove_all(scratch);
    const std::string loadAfter = LoadAverage();

    const auto ratio = [](const std::vector<double>& a, const std::vector<double>& b) { return Median(a) / Median(b); };
    int failed = 0;
    if (json) {
        std::string out = "{\n  \"rounds\": " + std::to_string(rounds) + ",\n  \"loadBefore\": \"" + loadBefore +
                          "\",\n  \"loadAfter\": \"" + loadAfter + "\",\n  \"texts\": [";
        for (size_t i = 0; i < texts.size(); ++i) {
            const Text& t = texts[i];
            out += std::string(i ? "," : "") + "\n    {\"text\": \"" + t.name + "\", \"words\": " +
                   std::to_string(t.words) + ", \"programs\": {";
            for (size_t p = 0; p < std::size(kPrograms); ++p) {
                const Figures& f = t.figures[p];
                out += std::string(p ? ", " : "") + "\"" + kPrograms[p].name + "\": {\"wallMs\": " +
                       Json(Median(f.wall)) + ", \"cpuMs\": " + Json(Median(f.cpu)) +
                       ", \"peakSumMb\": " + Json(Median(f.summed)) + ", \"largestPeakMb\": " +
                       Json(Median(f.largest)) + ", \"audioSeconds\": " + Json(Median(f.audio)) +
                       ", \"processes\": \"" + f.programs + "\", \"failed\": " + std::to_string(f.failed) + "}";
            }
            out += "}}";
        }
        std::fputs((out + "\n  ]\n}\n").c_str(), stdout);
    } else {
        std::printf("bench-process: medians of %d rounds; load average %s before, %s after\n\n", rounds,
                    loadBefore.c_str(), loadAfter.c_str());
        std::printf("%-9s %-7s %10s %10s %9s %8s %8s   %s\n", "text", "program", "wall ms", "CPU ms", "peak MB",
                    "audio s", "largest", "processes");
        for (const Text& t : texts) {
            for (size_t p = 0; p < std::size(kPrograms); ++p) {
                const Figures& f = t.figures[p];
                std::printf("%-9s %-7s %10.2f %10.2f %9.1f %8.1f %8.1f   %s\n", t.name.c_str(),
                            kPrograms[p].name.c_str(), Median(f.wall), Median(f.cpu), Median(f.summed),
                            Median(f.audio), Median(f.largest), f.programs.c_str());
                if (f.failed) std::printf("          %d runs failed: %s\n", f.failed, f.lastError.c_str());
            }
            // Ours over each peer: wall, then CPU.
            for (size_t ours : {size_t {0}, size_t {1}})
                std::printf("%-9s %-7s wall / mb-ir1 %.2f, / fa %.2f; CPU / mb-ir1 %.2f, / fa %.2f\n", "",
                            kPrograms[ours].name.c_str(), ratio(t.figures[ours].wall, t.figures[2].wall),
                            ratio(t.figures[ours].wall, t.figures[3].wall),
                            ratio(t.figures[ours].cpu, t.figures[2].cpu), ratio(t.figures[ours].cpu, t.figures[3].cpu));
        }
    }
    for (const Text& t : texts)
        for (const Figures& f : t.figures) failed += f.failed;
    return failed ? 1 : 0;
}
