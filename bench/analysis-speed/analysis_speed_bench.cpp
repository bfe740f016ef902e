// bench-analysis: how fast the text analysis reads, with the shipped data
// and the Dalo voice, in the MBROLA voices' two output modes: mode 4 (the
// phone table's durations and a flat pitch; the engine's "systemmode" 2) and
// mode 1 (durations and pitch predicted by the voice's trees; "systemmode"
// 3). Each mode loads the library with the engine's pipeline flags and reads
// the speak bench's sentence, paragraph and numbers for a number of rounds;
// it prints words per second of CPU time and of the wall clock.
//   bench-analysis [--rounds N] [--settings PATH]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/speak-bench/bench_texts.h"
#include "dravik/dravik.h"
#include "platform/text/numbers.h"
#include "platform/text/utf.h"

namespace {

double CpuMs() {
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

struct Count {
    long words = 0;
    long withPitch = 0; // words whose lines carry pitch points
};

int32_t OnSentence(CTextAnalyzer* handle, TextFragment* first, TextFragment* last, void* context) {
    auto* count = static_cast<Count*>(context);
    for (TextFragment* f = first; f; f = f->next) {
        for (WordNode* w = f->words; w; w = w->next) {
            if (w->languageId != 1065 || !w->phones || !*w->phones) continue;
            ++count->words;
            if (std::string(w->phones).find(" 15 ") != std::string::npos) ++count->withPitch;
        }
        if (f == last) break;
    }
    TextFragment* head = first;
    ClearWords(handle, &head);
    return 0;
}

void Read(CTextAnalyzer* handle, const std::string& text) {
    const std::wstring wide = kel::text::Utf8ToWide(text);
    FragmentState speak {DRAVIK_ACTION_SPEAK};
    TextFragment fragment {};
    fragment.state = &speak;
    fragment.text = wide.c_str();
    fragment.length = static_cast<int32_t>(wide.size());
    TextFragment* first = &fragment;
    VeskWords(handle, &first);
    ClearWords(handle, &first);
}

struct Result {
    bool ok = false;
    Count count;
    double cpuMs = 0;
    double wallMs = 0;
};

Result Measure(const std::wstring& settings, uint32_t flags, int rounds) {
    Result r;
    CTextAnalyzer* handle = Load(settings.c_str(), 0, 0, flags, 0);
    if (!handle) return r;
    Count warmUp;
    RegisterCallback(handle, &OnSentence, &warmUp);
    const auto& texts = bench::Texts();
    for (const auto& t : texts) Read(handle, t.text);
    RegisterCallback(handle, &OnSentence, &r.count);
    const double cpu = CpuMs();
    const auto wall = std::chrono::steady_clock::now();
    for (int round = 0; round < rounds; ++round)
        for (const auto& t : texts)
            if (t.name != "word" && t.name != "letter") Read(handle, t.text);
    r.cpuMs = CpuMs() - cpu;
    r.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall).count();
    Unload(handle);
    r.ok = true;
    return r;
}

} // namespace

int main(int argc, char** argv) {
    int rounds = 20;
    std::string settings = KELMORO_RUNTIME_DIR "/settings.xml";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--rounds" && i + 1 < argc) {
            rounds = static_cast<int>(kel::text::ToInteger(std::string(argv[++i])).value_or(20));
            if (rounds < 1) rounds = 1;
        } else if (a == "--settings" && i + 1 < argc) {
            settings = argv[++i];
        } else {
            std::printf("Usage: bench-analysis [--rounds N] [--settings PATH]\n"
                        "Words per second of the text analysis for the Dalo voice in output mode 4 (flat pitch)\n"
                        "and mode 1 (predicted durations and pitch), over N rounds (default 20) of the speak\n"
                        "bench's sentence, paragraph and numbers.\n");
            return a == "-h" || a == "--help" ? 0 : 2;
        }
    }
    const std::wstring path = kel::text::Utf8ToWide(settings);
    struct Mode {
        const char* name;
        uint32_t flags;
        Result result;
    } modes[] = {
        {"mode 4, systemmode 2", DRAVIK_PIPELINE_GENITIVE, {}},
        {"mode 1, systemmode 3", DRAVIK_PIPELINE_PROSODY | DRAVIK_PIPELINE_GENITIVE, {}},
    };
    for (Mode& m : modes) m.result = Measure(path, m.flags, rounds);

    std::printf("bench-analysis: %d rounds of the sentence, the paragraph and the numbers; Dalo\n\n", rounds);
    std::printf("%-22s %8s %12s %14s %14s %14s\n", "output", "words", "with pitch", "CPU ms", "words/s CPU",
                "words/s wall");
    int failed = 0;
    for (const Mode& m : modes) {
        const Result& r = m.result;
        if (!r.ok) {
            std::printf("%-22s the library did not load %s\n", m.name, settings.c_str());
            ++failed;
            continue;
        }
        std::printf("%-22s %8ld %12ld %14.1f %14.0f %14.0f\n", m.name, r.count.words, r.count.withPitch, r.cpuMs,
                    r.count.words / r.cpuMs * 1e3, r.count.words / r.wallMs * 1e3);
    }
    if (!failed && modes[0].result.count.words > 0 && modes[1].result.count.words > 0) {
        const double flat = modes[0].result.cpuMs / modes[0].result.count.words;
        const double predicted = modes[1].result.cpuMs / modes[1].result.count.words;
        std::printf("\nmode 1 takes %.3f ms a word against %.3f ms in mode 4 (x %.2f)\n", predicted, flat,
                    predicted / flat);
    }
    return failed ? 1 : 0;
}
