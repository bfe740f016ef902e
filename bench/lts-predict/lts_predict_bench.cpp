// Speed of the letter-to-sound model: load time, and words per second of the
// model and of the spelling rules over the held-out words.
//   bench-lts-predict [lts.model] [held-out.tsv] [rounds]
// Defaults: the built model beside the library and the committed held-out words.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "dravik/shared/error/error.h"
#include "dravik/stages/correction/pronunciation/probability_lts.h"
#include "dravik/stages/correction/pronunciation/pronunciation_stage.h"
#include "platform/text/utf.h"

namespace {

// CPU time of this process in ms: steadier than the wall clock on a busy machine.
double CpuMs() {
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

std::vector<std::wstring> ReadWords(const char* path) {
    std::vector<std::wstring> words;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) words.push_back(kel::text::Utf8ToWide(line.substr(0, line.find('\t'))));
    return words;
}

} // namespace

int main(int argc, char** argv) {
    const char* modelPath = argc > 1 ? argv[1] : KELMORO_RUNTIME_DIR "/lts.model";
    const char* wordsPath = argc > 2 ? argv[2] : KELMORO_SOURCE_DIR "/data/lts/held-out.tsv";
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 5;
    const std::vector<std::wstring> words = ReadWords(wordsPath);
    if (words.empty()) {
        std::fprintf(stderr, "no words in %s\n", wordsPath);
        return 1;
    }

    Dravik::CProbabilityLTS model;
    const double loadStart = CpuMs();
    try {
        model.LoadModel(modelPath);
    } catch (const Dravik::CError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("load: %.1f ms CPU\n", CpuMs() - loadStart);

    size_t failures = 0;
    const double modelStart = CpuMs();
    for (int r = 0; r < rounds; ++r)
        for (const auto& word : words) {
            try {
                model.Predict(word);
            } catch (const Dravik::CError&) {
                ++failures;
            }
        }
    const double modelMs = CpuMs() - modelStart;

    const Dravik::CPronunciationStage rules(false);
    const double rulesStart = CpuMs();
    size_t length = 0;
    for (int r = 0; r < rounds; ++r)
        for (const auto& word : words) length += rules.CorrectPhones(word).size();
    const double rulesMs = CpuMs() - rulesStart;

    const double count = static_cast<double>(words.size()) * rounds;
    std::printf("model: %.0f words/s (%.3f ms a word), %zu words without a prediction\n", count / modelMs * 1e3,
                modelMs / count, failures / static_cast<size_t>(rounds));
    std::printf("spelling rules: %.0f words/s (%zu phone characters)\n", count / rulesMs * 1e3, length);
    return 0;
}
