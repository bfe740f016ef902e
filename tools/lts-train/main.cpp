// lts-train: the letter-to-sound model's training data from a word list and
// espeak-ng's Persian voice.
//
//   lts-train --words fa_IR.dic --out DIR [--held-out N]
//
// Writes into DIR: held-out.tsv (the held-out words with espeak-ng's phones),
// units.txt (one training word a line, its units separated by blanks),
// groups.txt (per letter group its units and counts) and training-report.txt.
// Exit status: 0 done, 1 a file or espeak-ng failed, 2 the command line is wrong.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "platform/text/utf.h"
#include "tools/lts-train/espeak_phones.h"
#include "tools/lts-train/espeak_transcriber.h"
#include "tools/lts-train/letter_aligner.h"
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
        if (name == "--words") options.words = argv[i + 1];
        else if (name == "--out") options.out = argv[i + 1];
        else if (name == "--held-out") options.heldOut = std::stoul(argv[i + 1]);
        else return false;
    }
    return argc % 2 == 1 && !options.words.empty() && !options.out.empty();
}

std::ofstream OpenOutput(const Options& options, const char* name) {
    const std::string path = options.out + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + path);
    return out;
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
        if (phones) usable.push_back({word, *phones});
        else ++notUnderstood;
    }
    std::cerr << "lts-train: " << usable.size() << " words transcribed\n";

    std::vector<bool> held(usable.size(), false);
    for (size_t position : HeldOutPositions(usable.size(), options.heldOut)) held[position] = true;
    std::vector<const TranscribedWord*> training;
    {
        auto out = OpenOutput(options, "held-out.tsv");
        for (size_t i = 0; i < usable.size(); ++i) {
            if (held[i]) out << kel::text::WideToUtf8(usable[i].word) << '\t' << usable[i].phones << '\n';
            else training.push_back(&usable[i]);
        }
    }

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

    {
        auto out = OpenOutput(options, "units.txt");
        for (const auto& sequence : set.Sequences()) {
            for (size_t i = 0; i < sequence.size(); ++i) out << (i ? " " : "") << sequence[i];
            out << '\n';
        }
    }
    {
        auto out = OpenOutput(options, "groups.txt");
        for (const auto& group : set.Groups()) {
            out << group.size();
            for (const auto& member : group) out << ' ' << member.unit << ' ' << FormatFloat(member.weight);
            out << '\n';
        }
    }
    auto report = OpenOutput(options, "training-report.txt");
    report << "word list: " << std::filesystem::path(options.words).filename().string() << "\n"
           << "teacher: espeak-ng " << CEspeakTranscriber::Version() << ", voice fa, one word per call\n"
           << "words listed: " << list.listed << "\n";
    for (const auto& [reason, count] : list.leftOut) report << "left out, " << ReasonName(reason) << ": " << count << "\n";
    report << "espeak-ng's answer not understood: " << notUnderstood << "\n"
           << "held out: " << usable.size() - training.size() << "\n"
           << "training words: " << training.size() << "\n"
           << "aligned: " << aligned << " (" << Percent(aligned, training.size()) << ")\n"
           << "required units no word used, added once: " << set.FloorUnits() << "\n";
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
