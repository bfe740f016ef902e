// lts-train: the letter-to-sound model, trained on a word list read by
// espeak-ng's Persian voice.
//
//   lts-train --words fa_IR.dic --out DIR [--held-out N]
//
// Writes into DIR: lts-model.txt (the model's text, which lts-write stores),
// held-out.tsv (the held-out words with espeak-ng's phones in the units'
// one-character phones) and training-report.txt.
// Exit status: 0 done, 1 a file or espeak-ng failed, 2 the command line is wrong.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "platform/text/utf.h"
#include "tools/lts-train/espeak_phones.h"
#include "tools/lts-train/espeak_transcriber.h"
#include "tools/lts-train/letter_aligner.h"
#include "tools/lts-train/model_estimate.h"
#include "tools/lts-train/training_set.h"
#include "tools/lts-train/word_list.h"

namespace {

using namespace LtsTraining;

struct Options {
    std::string words;
    std::string out;
    size_t heldOut = 2000;
};

struct TranscribedWord {
    std::wstring word;
    std::string phones;
};

int Usage() {
    std::cerr << "usage: lts-train --words LIST.dic --out DIR [--held-out N]\n";
    return 2;
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--words")
            options.words = argv[i + 1];
        else if (name == "--out")
            options.out = argv[i + 1];
        else if (name == "--held-out")
            options.heldOut = std::stoul(argv[i + 1]);
        else
            return false;
    }
    return argc % 2 == 1 && !options.words.empty() && !options.out.empty();
}

void WriteOutput(const Options& options, const char* name, const std::string& content) {
    const std::string path = options.out + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

std::string Percent(size_t part, size_t whole) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f %%", whole ? 100.0 * static_cast<double>(part) / whole : 0.0);
    return text;
}

int Run(const Options& options) {
    std::filesystem::create_directories(options.out);
    const WordList list = ReadWordList(options.words);

    CEspeakTranscriber espeak;
    std::vector<TranscribedWord> usable;
    size_t notUnderstood = 0;
    for (const std::wstring& word : list.words) {
        const auto phones = EspeakToUnitPhones(espeak.Transcribe(kel::text::WideToUtf8(word)));
        if (phones)
            usable.push_back({word, *phones});
        else
            ++notUnderstood;
    }
    std::cerr << "lts-train: " << usable.size() << " words transcribed\n";

    std::vector<bool> held(usable.size(), false);
    for (size_t position : HeldOutPositions(usable.size(), options.heldOut)) held[position] = true;
    std::vector<const TranscribedWord*> training;
    std::string heldOutLines;
    for (size_t i = 0; i < usable.size(); ++i) {
        if (held[i])
            heldOutLines += kel::text::WideToUtf8(usable[i].word) + '\t' + usable[i].phones + '\n';
        else
            training.push_back(&usable[i]);
    }
    WriteOutput(options, "held-out.tsv", heldOutLines);

    // A first alignment with the hand-set costs teaches the costs of the second.
    CLetterAligner aligner;
    CLetterAligner::PieceCounts counts;
    for (const TranscribedWord* t : training)
        if (const auto pieces = aligner.Align(t->word, t->phones)) CLetterAligner::Count(t->word, *pieces, counts);
    aligner.Reestimate(counts);

    CTrainingSet set;
    size_t aligned = 0;
    for (const TranscribedWord* t : training) {
        if (const auto pieces = aligner.Align(t->word, t->phones)) {
            set.AddWord(t->word, *pieces);
            ++aligned;
        }
    }
    set.AddRequiredUnits();
    std::cerr << "lts-train: " << aligned << " of " << training.size() << " training words aligned\n";

    const LtsModelSource model = EstimateModel(set);
    WriteOutput(options, "lts-model.txt", BuildModelText(model));
    std::ostringstream report;
    report << "word list: " << std::filesystem::path(options.words).filename().string() << "\n"
           << "teacher: espeak-ng " << CEspeakTranscriber::Version() << ", voice fa, one word per call\n"
           << "words listed: " << list.listed << "\n";
    for (const auto& [reason, count] : list.leftOut)
        report << "left out, " << ReasonName(reason) << ": " << count << "\n";
    report << "espeak-ng's answer not understood: " << notUnderstood << "\n"
           << "held out: " << usable.size() - training.size() << "\n"
           << "training words: " << training.size() << "\n"
           << "aligned: " << aligned << " (" << Percent(aligned, training.size()) << ")\n"
           << "required units no word used, added once: " << set.FloorUnits() << "\n"
           << "model: " << model.unigrams.size() << " unigrams, " << model.bigrams.size() << " bigrams, "
           << model.trigrams.size() << " trigrams\n";
    WriteOutput(options, "training-report.txt", report.str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    try {
        if (!ParseOptions(argc, argv, options)) return Usage();
        return Run(options);
    } catch (const std::exception& e) {
        std::cerr << "lts-train: " << e.what() << "\n";
        return 1;
    }
}
