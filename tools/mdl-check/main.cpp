// mdl-check: loads a decision-tree file, prints its feature layout and node
// counts, and, given one value per feature, the tree's prediction.
//
//   mdl-check FILE.mdl [VALUE...]
//
// VALUEs are given in slot order, 1 to N - 1; integer slots take integers.
// Exit status: 0 the tree is sound, 1 the file is malformed or a prediction
// would fail, 2 the command line is wrong.
#include <cstdint>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "dravik/shared/error/error.h"
#include "dravik/shared/trees/decision_tree.h"
#include "dravik/shared/trees/tree_report.h"
#include "platform/text/numbers.h"

namespace {

constexpr int kSound = 0;
constexpr int kMalformed = 1;
constexpr int kUsage = 2;

// "1-46 50 74-85", or "none".
std::string Ranges(const std::vector<int32_t>& indices) {
    if (indices.empty()) return "none";
    std::string text;
    for (size_t i = 0; i < indices.size();) {
        size_t j = i;
        while (j + 1 < indices.size() && indices[j + 1] == indices[j] + 1) ++j;
        if (!text.empty()) text += ' ';
        text += std::to_string(indices[i]);
        if (j > i) text += '-' + std::to_string(indices[j]);
        i = j + 1;
    }
    return text;
}

int Usage() {
    std::cerr << "usage: mdl-check FILE.mdl [VALUE...]\n"
                 "  Checks a decision-tree file. With one value per feature (slot 1 to N - 1,\n"
                 "  integers for integer features) it also prints the prediction.\n";
    return kUsage;
}

int Run(int argc, char** argv) {
    if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") return Usage();
    const std::string path = argv[1];

    CDecisionTree tree;
    try {
        tree.LoadTreeFromFile(path);
    } catch (const Dravik::CError& error) {
        std::cerr << path << ": " << error.what() << "\n";
        return kMalformed;
    }

    const TreeReport report = DescribeTree(tree);
    std::cout << "file: " << path << "\n"
              << "slots: " << report.count << " (" << report.realFeatures.size() << " real, "
              << report.integerFeatures.size() << " integer)\n"
              << "real: " << Ranges(report.realFeatures) << "\n"
              << "integer: " << Ranges(report.integerFeatures) << "\n"
              << "nodes: " << report.questions + report.leaves << " (" << report.questions << " questions, "
              << report.leaves << " leaves, depth " << report.depth << ")\n";
    for (const std::string& problem : report.problems) std::cerr << path << ": " << problem << "\n";
    int status = report.problems.empty() ? kSound : kMalformed;

    if (argc > 2) {
        const int32_t given = argc - 2;
        if (given != report.count - 1) {
            std::cerr << "mdl-check: the tree has " << report.count - 1 << " features; " << given << " values given\n";
            return kUsage;
        }
        const CFeatureCollection* layout = tree.GetFeatureCollection();
        std::vector<double> reals;
        std::vector<int32_t> integers;
        for (int32_t slot = 1; slot < report.count; ++slot) {
            const std::string text = argv[slot + 1];
            const CtxCommon::CFeature* feature = (*layout)[slot];
            if (feature && feature->Type() == CtxCommon::kRealFeature) {
                std::optional<double> v = kel::text::ToDouble(text);
                if (!v) {
                    std::cerr << "mdl-check: feature " << slot << " is real; \"" << text << "\" is not a number\n";
                    return kUsage;
                }
                reals.push_back(*v);
            } else {
                std::optional<int64_t> v = kel::text::ToInteger(text);
                if (!v || *v < INT32_MIN || *v > INT32_MAX) {
                    std::cerr << "mdl-check: feature " << slot << " is an integer; \"" << text << "\" is not one\n";
                    return kUsage;
                }
                integers.push_back(static_cast<int32_t>(*v));
            }
        }
        try {
            CFeatureCollection values(*layout);
            values.LoadValuesFromArraies(reals.data(), int32_t(reals.size()), integers.data(),
                                         int32_t(integers.size()));
            std::cout << "prediction: " << kel::text::FormatDouble(tree.Predict(&values)) << "\n";
        } catch (const Dravik::CError& error) {
            std::cerr << path << ": " << error.what() << "\n";
            status = kMalformed;
        }
    }
    return status;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "mdl-check: " << error.what() << "\n";
    } catch (...) {
        std::cerr << "mdl-check: unexpected failure\n";
    }
    return kMalformed;
}
