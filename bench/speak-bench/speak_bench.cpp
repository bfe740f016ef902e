// bench-speak: speaks the same texts through the host program's way of
// creating a voice (Sembrel's Dalo voice, through whichever MBROLA back end is
// installed and through the formant fallback, and its eSpeak voice) and
// through espeak-ng alone (its Persian voice, and its MBROLA voice on the
// same diphone database as Dalo), and prints for each the median over several
// processes of: the voice's start, the time to the first audio, the real-time
// factor, the time from an abort asked by another thread (at the first audio,
// and 2.5 seconds into the audio) to the end of the request, and the peak
// memory of the process with the programs it started. Every voice runs in
// processes of its own, each starting it afresh. Then the text analysis alone
// over running text up to 200,000 words. The voices must be registered first
// (build/bin/speak-setup).
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/speak-bench/analysis_bench.h"
#include "bench/speak-bench/bench_texts.h"
#include "bench/speak-bench/espeak_runner.h"
#include "bench/speak-bench/measure.h"
#include "bench/speak-bench/report.h"
#include "bench/speak-bench/sembrel_runner.h"
#include "platform/text/numbers.h"
#include "platform/win/known_folders.h"

namespace {

using namespace bench;

// A process's peak resident memory in MB; 0 when it cannot be read.
double PeakMb(const std::string& pid) {
    std::ifstream status("/proc/" + pid + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024;
    return 0;
}

// This process's peak memory and that of every program it started and still
// runs (the MBROLA program): each a process of its own, so they add up.
double TreePeakMb() {
    const std::string self = std::to_string(getpid());
    double total = PeakMb(self);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        std::ifstream stat(entry.path() / "stat");
        std::string pid, command, state, parent;
        if (stat >> pid >> command >> state >> parent && parent == self) total += PeakMb(pid);
    }
    return total;
}

std::string Format(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.9g", v);
    return buffer;
}

// The sample travels from the child as lines: "ok" or "error", the error or
// the back end, the start and the peak, then one line per text.
std::string Encode(const VoiceSample& s) {
    std::string out = std::string(s.ok ? "ok" : "error") + "\n" + (s.ok ? s.backEnd : s.error) + "\n" +
                      Format(s.startMs) + " " + Format(s.peakMb) + "\n";
    for (const TextSample& t : s.texts)
        out += Format(t.firstAudioMs) + " " + Format(t.totalMs) + " " + Format(t.audioSeconds) + " " +
               Format(t.abortFirstMs) + " " + Format(t.abortMidMs) + "\n";
    return out;
}

std::vector<double> Numbers(const std::string& line) {
    std::vector<double> v;
    const char* p = line.c_str();
    for (char* end = nullptr;; p = end) {
        const double x = std::strtod(p, &end);
        if (end == p) break;
        v.push_back(x);
    }
    return v;
}

VoiceSample Decode(const std::string& text) {
    VoiceSample s;
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    if (lines.size() < 3) {
        s.error = "the measuring process ended without a result";
        return s;
    }
    s.ok = lines[0] == "ok";
    (s.ok ? s.backEnd : s.error) = lines[1];
    const std::vector<double> head = Numbers(lines[2]);
    if (head.size() == 2) {
        s.startMs = head[0];
        s.peakMb = head[1];
    }
    for (size_t i = 3; i < lines.size(); ++i) {
        const std::vector<double> v = Numbers(lines[i]);
        if (v.size() == 5) s.texts.push_back({v[0], v[1], v[2], v[3], v[4]});
    }
    return s;
}

// Runs body in a child process, which measures its own peak before it ends.
VoiceSample InChild(const std::function<VoiceSample()>& body) {
    int fds[2];
    VoiceSample failure;
    if (pipe(fds) != 0) {
        failure.error = "no pipe";
        return failure;
    }
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        failure.error = "no child process";
        return failure;
    }
    if (child == 0) {
        close(fds[0]);
        VoiceSample sample = body();
        sample.peakMb = TreePeakMb();
        const std::string out = Encode(sample);
        for (size_t at = 0; at < out.size();) {
            const ssize_t n = write(fds[1], out.data() + at, out.size() - at);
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
    waitpid(child, &status, 0);
    return Decode(text);
}

int Usage(const char* argument) {
    std::printf("Usage: bench-speak [--runs N] [--max-words N] [--voices NAME,...] [--json]\n"
                "Speaks the same Persian texts (a word, a letter, numbers and dates, running text of 15, 150,\n"
                "2,000 and 20,000 words) with the Dalo voice (through the MBROLA program when it is installed,\n"
                "and through the formant fallback) and the eSpeak voice, all through the host, and with\n"
                "espeak-ng alone (voices fa and mb-ir1); each voice in N processes of its own (default 5),\n"
                "medians printed. --max-words leaves out the longer texts; --voices names the voices to run\n"
                "(Dalo, \"Dalo formant\", ESpeak, \"espeak-ng fa\", \"espeak-ng mb-ir1\"). Then the text\n"
                "analysis alone over 150 to 200,000 words. Register the voices first with build/bin/speak-setup.\n");
    return argument && (std::strcmp(argument, "-h") == 0 || std::strcmp(argument, "--help") == 0) ? 0 : 2;
}

} // namespace

int main(int argc, char** argv) {
    int runs = 5;
    size_t maxWords = 20000;
    bool json = false;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto number = [&](long long low) -> std::optional<long long> {
            if (i + 1 >= argc) return std::nullopt;
            auto n = kel::text::ToInteger(std::string(argv[++i]));
            if (!n || *n < low) return std::nullopt;
            return n;
        };
        if (a == "--runs") {
            auto n = number(1);
            if (!n) return Usage(nullptr);
            runs = static_cast<int>(*n);
        } else if (a == "--max-words") {
            auto n = number(1);
            if (!n) return Usage(nullptr);
            maxWords = static_cast<size_t>(*n);
        } else if (a == "--voices" && i + 1 < argc) {
            only = "," + std::string(argv[++i]) + ",";
        } else if (a == "--json") {
            json = true;
        } else {
            return Usage(argv[i]);
        }
    }

    const std::vector<BenchText> texts = Texts(maxWords);
    struct Voice {
        const char* name;
        std::function<VoiceSample()> run;
    } voices[] = {
        {"Dalo", [&] { return RunSembrel(L"Kelmoro3-Dalo", "formant fallback", texts); }},
        {"Dalo formant",
         [&] {
             setenv("KELMORO_NO_NONFREE", "1", 1);
             return RunSembrel(L"Kelmoro3-Dalo", "formant fallback", texts);
         }},
        {"ESpeak", [&] { return RunSembrel(L"Kelmoro3-ESpeak", "eSpeak through Sembrel", texts); }},
        {"espeak-ng fa", [&] { return RunEspeak("fa", texts); }},
        {"espeak-ng mb-ir1", [&] { return RunEspeak("mb-ir1", texts); }},
    };
    // The voices take turns, one process each a round, so a busy machine
    // weighs on all of them alike.
    std::vector<const Voice*> chosen;
    for (const Voice& v : voices)
        if (only.empty() || only.find("," + std::string(v.name) + ",") != std::string::npos) chosen.push_back(&v);
    std::vector<std::vector<VoiceSample>> samples(chosen.size());
    for (int r = 0; r < runs; ++r)
        for (size_t k = 0; k < chosen.size(); ++k) {
            const size_t v = r % 2 ? chosen.size() - 1 - k : k;
            samples[v].push_back(InChild(chosen[v]->run));
        }
    std::vector<VoiceResult> results;
    for (size_t v = 0; v < chosen.size(); ++v) results.push_back(Summarise(chosen[v]->name, samples[v]));

    std::vector<size_t> lengths;
    for (size_t words : {size_t {150}, size_t {2000}, size_t {20000}, size_t {200000}})
        if (words <= std::max<size_t>(maxWords * 10, 150)) lengths.push_back(words);
    static const int anchor = 0;
    std::string analysisError;
    const std::vector<AnalysisResult> analysis = MeasureAnalysis(kel::win::ModuleFolder(&anchor) + L"../lib/", lengths,
                                                                 runs, analysisError);

    if (json)
        PrintJson(runs, texts, results, analysis, analysisError);
    else
        PrintTables(runs, texts, results, analysis, analysisError);
    for (const VoiceResult& v : results)
        if (!v.ok) return 1;
    return analysisError.empty() ? 0 : 1;
}
