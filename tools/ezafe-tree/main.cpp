// ezafe-tree: builds and judges the ezafe decision tree (settings.xml item 7).
//
//   ezafe-tree compile SOURCE -o TREE.mdl
//       the hand-written tree's readable source (tree_source.h) as a tree file
//   ezafe-tree train --settings S --corpus C [--extra E] [--samples FILE]
//                    [--min-leaf N] [--max-depth N] -o TREE.mdl
//       a tree grown by cart on the words of the training sentences that
//       reach the tree after the rules, its leaves rounded to 0 or 1
//   ezafe-tree evaluate --settings S --corpus C [--misses] [--on-training] TREE.mdl...
//       precision, recall and F1 on the held-out sentences (or, to study the
//       errors, on the training ones), of the rules alone and with each tree
//   ezafe-tree select --settings S --corpus C -o TREE.mdl TREE.mdl...
//       evaluates the trees and copies the one with the highest F1 (the first
//       of equals) to the output
//   ezafe-tree figures --settings S --corpus C --reviewed R [--misses]
//       how the library as installed reads the held-out sentences: the
//       ezafe of its own tree, the tagger's accuracy, and the share of
//       reviewed words read otherwise in context than the reviewed list has
//       them
//
// --pipeline N loads the library with those pipeline flags (the ezafe's bit is
// always added; default 5, a fresh installation's diphone voice: with
// letter-to-sound).
// S is the runtime folder's settings document; the library is loaded from a
// work folder (--work DIR, or a temporary one) that links the runtime files
// and holds the tree in question.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "dravik/stages/ezafe/ezafe_predictor.h"
#include "platform/text/numbers.h"
#include "platform/text/utf.h"
#include "tools/cart/cart_tree.h"
#include "tools/cart/sample_file.h"
#include "tools/ezafe-tree/analysis_folder.h"
#include "tools/ezafe-tree/ezafe_corpus.h"
#include "tools/ezafe-tree/tree_source.h"
#include "tools/pos-build/held_out_evaluation.h"
#include "tools/ud-convert/held_out_split.h"

namespace {

const char* const kUsage =
    "usage: ezafe-tree compile SOURCE -o TREE.mdl\n"
    "       ezafe-tree train --settings S --corpus C [--extra E] [--samples FILE] [--min-leaf N]\n"
    "                        [--max-depth N] -o TREE.mdl\n"
    "       ezafe-tree evaluate --settings S --corpus C [--misses] [--on-training] TREE.mdl...\n"
    "       ezafe-tree select --settings S --corpus C -o TREE.mdl TREE.mdl...\n"
    "       ezafe-tree figures --settings S --corpus C --reviewed R [--misses]\n"
    "  --pipeline N  the library's pipeline flags, 0 to 15 (default 5)\n"
    "  --work DIR  the work folder (default: a temporary folder, removed afterwards)\n";

const char kRulesAlone[] = "rules alone";

struct Arguments {
    std::string command;
    std::string settings, corpus, extra, samples, output, work, reviewed;
    uint32_t pipeline = EzafeTree::kPipeline;
    std::vector<std::string> inputs;
    size_t minLeaf = EzafeTree::kMinLeaf;
    size_t maxDepth = EzafeTree::kMaxDepth;
    bool misses = false;
    bool training = false; // judge on the training sentences, to study errors away from the held-out ones
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("can not open " + path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& text) {
    const std::string temp = path + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) throw std::runtime_error("can not write " + temp);
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) throw std::runtime_error("can not write " + path);
}

std::optional<Arguments> Parse(int argc, char** argv) {
    if (argc < 2) return std::nullopt;
    Arguments a;
    a.command = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool value = i + 1 < argc;
        auto count = [&](size_t& out) {
            const std::optional<int64_t> n = kel::text::ToInteger(argv[++i]);
            if (!n || *n < 1 || *n > 100000) return false;
            out = static_cast<size_t>(*n);
            return true;
        };
        if (arg == "--settings" && value)
            a.settings = argv[++i];
        else if (arg == "--corpus" && value)
            a.corpus = argv[++i];
        else if (arg == "--extra" && value)
            a.extra = argv[++i];
        else if (arg == "--samples" && value)
            a.samples = argv[++i];
        else if (arg == "--work" && value)
            a.work = argv[++i];
        else if (arg == "--reviewed" && value)
            a.reviewed = argv[++i];
        else if (arg == "--pipeline" && value) {
            const std::optional<int64_t> n = kel::text::ToInteger(argv[++i]);
            if (!n || *n < 0 || *n > 15) return std::nullopt;
            a.pipeline = static_cast<uint32_t>(*n);
        }
        else if (arg == "-o" && value)
            a.output = argv[++i];
        else if (arg == "--min-leaf" && value) {
            if (!count(a.minLeaf)) return std::nullopt;
        } else if (arg == "--max-depth" && value) {
            if (!count(a.maxDepth)) return std::nullopt;
        } else if (arg == "--misses")
            a.misses = true;
        else if (arg == "--on-training")
            a.training = true;
        else if (!arg.empty() && arg[0] != '-')
            a.inputs.push_back(arg);
        else
            return std::nullopt;
    }
    return a;
}

// The corpus's sentences, held out or for training.
std::vector<UdCorpus::TaggedSentence> Sentences(const Arguments& a, bool heldOut) {
    std::vector<UdCorpus::TaggedSentence> chosen;
    for (UdCorpus::TaggedSentence& s : UdCorpus::ReadTaggedCorpus(ReadFile(a.corpus), a.corpus))
        if (HeldOutSplit::IsHeldOut(s.sentId) == heldOut) chosen.push_back(std::move(s));
    if (!heldOut && !a.extra.empty())
        for (UdCorpus::TaggedSentence& s : UdCorpus::ReadTaggedCorpus(ReadFile(a.extra), a.extra))
            chosen.push_back(std::move(s));
    return chosen;
}

// The work folder: the one given, or a fresh temporary one, removed afterwards.
class CWorkFolder {
public:
    explicit CWorkFolder(const std::string& given) : path_(given) {
        if (!path_.empty()) return;
        std::string pattern = (std::filesystem::temp_directory_path() / "ezafe-tree-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("can not create a temporary folder");
        path_ = pattern;
        temporary_ = true;
    }
    ~CWorkFolder() {
        std::error_code ec;
        if (temporary_) std::filesystem::remove_all(path_, ec);
    }
    CWorkFolder(const CWorkFolder&) = delete;
    CWorkFolder& operator=(const CWorkFolder&) = delete;

    const std::string& Path() const { return path_; }

private:
    std::string path_;
    bool temporary_ = false;
};

int Compile(const Arguments& a) {
    if (a.inputs.size() != 1 || a.output.empty()) throw std::invalid_argument("compile takes one SOURCE and -o");
    const auto tree = EzafeTree::ParseTreeSource(ReadFile(a.inputs[0]), a.inputs[0]);
    Cart::WriteTree(a.output, *tree, Dravik::CEzafePredictor::kFeatureCount);
    std::cout << a.inputs[0] << ": " << Cart::CountNodes(*tree) << " nodes\n";
    return 0;
}

int Train(const Arguments& a) {
    if (a.settings.empty() || a.corpus.empty() || a.output.empty() || !a.inputs.empty())
        throw std::invalid_argument("train takes --settings, --corpus and -o");
    const CWorkFolder work(a.work);
    Cart::Samples samples;
    {
        const EzafeTree::CAnalysisFolder folder(a.settings, work.Path(), EzafeTree::RulesOnlyTree());
        samples = EzafeTree::CollectSamples(folder.SettingsPath(), Sentences(a, false), a.pipeline);
    }
    if (!a.samples.empty()) {
        std::string text = "# answer (1: the corpus has the ezafe) then E0 to E36\n";
        for (size_t i = 0; i < samples.Size(); ++i)
            text += Cart::FormatSample(samples.rows[i], samples.answers[i]) + "\n";
        WriteFile(a.samples, text);
    }
    const auto tree = EzafeTree::TrainTree(samples, a.minLeaf, a.maxDepth);
    Cart::WriteTree(a.output, *tree, samples.featureCount);
    std::cout << samples.Size() << " words reach the tree: " << Cart::CountNodes(*tree) << " nodes\n";
    return 0;
}

// The held-out scores of each tree (a leaf of 0 first: the rules alone), printed as a table.
std::vector<EzafeTree::Scores> Judge(const Arguments& a, const std::vector<std::string>& trees,
                                     const std::vector<std::string>& names) {
    const std::vector<UdCorpus::TaggedSentence> sentences = Sentences(a, !a.training);
    const CWorkFolder work(a.work);
    std::vector<EzafeTree::Scores> all;
    std::printf("%-24s %9s %9s %9s %7s %7s %7s\n", a.training ? "ezafe, training" : "ezafe, held out", "precision",
                "recall", "F1", "right", "wrong", "missed");
    for (size_t t = 0; t < trees.size(); ++t) {
        const EzafeTree::CAnalysisFolder folder(a.settings, work.Path(), trees[t]);
        std::vector<EzafeTree::Miss> misses;
        // The rules' own misses show among every tree's.
        const bool listMisses = a.misses && names[t] != kRulesAlone;
        const EzafeTree::Scores s = EzafeTree::Evaluate(folder.SettingsPath(), sentences,
                                                        listMisses ? &misses : nullptr, a.pipeline);
        std::printf("%-24s %9.4f %9.4f %9.4f %7zu %7zu %7zu\n", names[t].c_str(), s.Precision(), s.Recall(), s.F1(),
                    s.truePositive, s.falsePositive, s.falseNegative);
        for (const EzafeTree::Miss& m : misses)
            std::printf("  %s %s %s gold %s, given %s: %s\n", m.goldEzafe ? "missed" : "wrong ",
                        m.byRule ? "rule" : "tree", m.sentId.c_str(), m.goldTag.c_str(), m.tag.c_str(),
                        m.context.c_str());
        all.push_back(s);
        if (t + 1 == trees.size())
            std::printf("%zu sentences: %zu words compared, %zu prepositions left out, %zu cut otherwise\n",
                        sentences.size(), s.words, s.unknown, s.leftOut);
    }
    return all;
}

int Evaluate(const Arguments& a, bool select) {
    if (a.settings.empty() || a.corpus.empty() || a.inputs.empty() || (select && a.output.empty()))
        throw std::invalid_argument("evaluate and select take --settings, --corpus and trees");
    std::vector<std::string> trees;
    std::vector<std::string> names;
    if (!select) {
        trees.push_back(EzafeTree::RulesOnlyTree());
        names.push_back(kRulesAlone);
    }
    for (const std::string& input : a.inputs) {
        trees.push_back(ReadFile(input));
        names.push_back(std::filesystem::path(input).filename().string());
    }
    const std::vector<EzafeTree::Scores> scores = Judge(a, trees, names);
    if (!select) return 0;
    size_t best = 0;
    for (size_t t = 1; t < scores.size(); ++t)
        if (scores[t].F1() > scores[best].F1()) best = t;
    WriteFile(a.output, trees[best]);
    std::cout << "shipping " << names[best] << "\n";
    return 0;
}

int Figures(const Arguments& a) {
    if (a.settings.empty() || a.corpus.empty() || a.reviewed.empty() || !a.inputs.empty())
        throw std::invalid_argument("figures takes --settings, --corpus and --reviewed");
    const std::vector<UdCorpus::TaggedSentence> sentences = Sentences(a, true);
    const std::wstring settings = kel::text::Utf8ToWide(a.settings);
    std::printf("%zu held-out sentences, pipeline flags %u\n", sentences.size(), a.pipeline | 4u);

    std::vector<EzafeTree::Miss> misses;
    EzafeTree::Scores heard;
    const EzafeTree::Scores e =
        EzafeTree::Evaluate(settings, sentences, a.misses ? &misses : nullptr, a.pipeline, &heard);
    const auto line = [](const char* name, const EzafeTree::Scores& s) {
        std::printf("%s: precision %.4f, recall %.4f, F1 %.4f (%zu right, %zu wrong, %zu missed of %zu words)\n", name,
                    s.Precision(), s.Recall(), s.F1(), s.truePositive, s.falsePositive, s.falseNegative, s.words);
    };
    line("ezafe, as marked", e);
    line("ezafe, as heard", heard);
    for (const EzafeTree::Miss& m : misses)
        std::printf("  %s %s %s gold %s, given %s: %s\n", m.goldEzafe ? "missed" : "wrong ", m.byRule ? "rule" : "tree",
                    m.sentId.c_str(), m.goldTag.c_str(), m.tag.c_str(), m.context.c_str());

    const PosBuild::Evaluation tags = PosBuild::EvaluateTagger(settings, sentences);
    std::printf("tags: %.2f %% of %zu words right (%.2f %% of the %zu with two or more readings)\n",
                100.0 * tags.search.Rate(), tags.search.words, 100.0 * tags.search.AmbiguousRate(),
                tags.search.ambiguous);

    const EzafeTree::ReadingScores r =
        EzafeTree::CompareReadings(settings, sentences, EzafeTree::ReadReviewedList(ReadFile(a.reviewed)), a.pipeline);
    std::printf("readings: %.2f %% of %zu reviewed words read otherwise in context (%zu)\n", 100.0 * r.Share(),
                r.compared, r.otherwise);
    if (a.misses)
        for (const std::string& example : r.examples) std::printf("  %s\n", example.c_str());
    return 0;
}

int Run(int argc, char** argv) {
    const std::optional<Arguments> a = Parse(argc, argv);
    if (!a) {
        std::cerr << kUsage;
        return 2;
    }
    try {
        if (a->command == "compile") return Compile(*a);
        if (a->command == "train") return Train(*a);
        if (a->command == "evaluate") return Evaluate(*a, false);
        if (a->command == "select") return Evaluate(*a, true);
        if (a->command == "figures") return Figures(*a);
    } catch (const std::invalid_argument& e) {
        std::cerr << "ezafe-tree: " << e.what() << "\n" << kUsage;
        return 2;
    }
    std::cerr << kUsage;
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "ezafe-tree: " << e.what() << "\n";
        return 1;
    }
}
