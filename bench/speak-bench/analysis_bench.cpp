#include "bench/speak-bench/analysis_bench.h"

#include <dlfcn.h>
#include <time.h>

#include <algorithm>

#include "bench/speak-bench/bench_texts.h"
#include "bench/speak-bench/measure.h"
#include "dravik/dravik.h"
#include "platform/text/utf.h"

namespace bench {
namespace {

struct DravikExports {
    decltype(&::Load) Load = nullptr;
    decltype(&::Unload) Unload = nullptr;
    decltype(&::RegisterCallback) RegisterCallback = nullptr;
    decltype(&::VeskWords) VeskWords = nullptr;
    decltype(&::ClearWords) ClearWords = nullptr;
};

DravikExports g_dravik;

double ThreadCpuMs() {
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

int32_t OnSentence(CTextAnalyzer* handle, TextFragment* first, TextFragment*, void*) {
    TextFragment* list = first;
    g_dravik.ClearWords(handle, &list);
    return 0;
}

} // namespace

std::vector<AnalysisResult> MeasureAnalysis(const std::wstring& libFolder, const std::vector<size_t>& lengths, int runs,
                                            std::string& error) {
    const std::string path = kel::text::WideToUtf8(libFolder) + "libdravik.so";
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    auto bind = [&](auto& f, const char* name) {
        f = library ? reinterpret_cast<std::remove_reference_t<decltype(f)>>(dlsym(library, name)) : nullptr;
        return f != nullptr;
    };
    if (!bind(g_dravik.Load, "Load") || !bind(g_dravik.Unload, "Unload") ||
        !bind(g_dravik.RegisterCallback, "RegisterCallback") || !bind(g_dravik.VeskWords, "VeskWords") ||
        !bind(g_dravik.ClearWords, "ClearWords")) {
        error = "cannot load " + path;
        return {};
    }
    // As the engine loads it for Dalo under the default reading mode.
    CTextAnalyzer* handle = g_dravik.Load((libFolder + L"settings.xml").c_str(), 0, 0, DRAVIK_PIPELINE_GENITIVE, 0);
    if (!handle) {
        error = "the text analysis did not load " + kel::text::WideToUtf8(libFolder) + "settings.xml";
        return {};
    }
    g_dravik.RegisterCallback(handle, &OnSentence, nullptr);

    std::vector<AnalysisResult> results;
    for (size_t words : lengths) {
        const std::wstring text = kel::text::Utf8ToWide(RunningText(words));
        std::vector<double> ms, cpu;
        // Short texts run more often, so that each figure spans some time.
        const int repeats = std::max(runs, static_cast<int>(20000 / std::max<size_t>(words, 1)));
        for (int i = 0; i < repeats; ++i) {
            TextFragment fragment {};
            fragment.text = text.c_str();
            fragment.length = static_cast<int32_t>(text.size());
            TextFragment* list = &fragment;
            const Clock::time_point t0 = Clock::now();
            const double c0 = ThreadCpuMs();
            g_dravik.VeskWords(handle, &list);
            cpu.push_back(ThreadCpuMs() - c0);
            ms.push_back(Ms(Clock::now() - t0));
            g_dravik.ClearWords(handle, &list);
        }
        const double median = Median(ms), cpuMedian = Median(cpu);
        results.push_back({words, median, cpuMedian, median > 0 ? words / (median / 1000) : 0,
                           cpuMedian > 0 ? words / (cpuMedian / 1000) : 0});
    }
    g_dravik.Unload(handle);
    return results;
}

} // namespace bench
