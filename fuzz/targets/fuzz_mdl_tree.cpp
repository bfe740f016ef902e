// A ".mdl" decision tree (the duration, pitch and ezafe models): any file
// loads or is refused with a thrown text, a loaded tree answers every
// collection of its own features, and the same tree object loads a shipped
// tree afterwards and predicts as a fresh one does.
#include <vector>

#include "dravik/shared/error/error.h"
#include "dravik/shared/trees/decision_tree.h"
#include "fuzz/targets/fuzz_support.h"

namespace {

// Predictions for a few fillings of the tree's own features; a refused one reads as a text.
std::vector<std::string> Answers(const CDecisionTree& tree) {
    std::vector<std::string> out;
    const CFeatureCollection* declared = tree.GetFeatureCollection();
    if (!declared) return out;
    try {
        CFeatureCollection collection(*declared);
        int32_t reals = 0, integers = 0;
        for (int32_t i = 1; i < collection.Count(); ++i) {
            if (collection[i]->Type() == CtxCommon::kRealFeature)
                ++reals;
            else
                ++integers;
        }
        for (int fill = 0; fill < 4; ++fill) {
            std::vector<double> r(static_cast<size_t>(reals));
            std::vector<int32_t> n(static_cast<size_t>(integers));
            for (size_t k = 0; k < r.size(); ++k) r[k] = fill == 3 ? double(k % 5) - 1.5 : double(fill) - 1.0;
            for (size_t k = 0; k < n.size(); ++k) n[k] = fill == 3 ? int32_t(k % 7) - 1 : fill - 1;
            collection.LoadValuesFromArraies(r.data(), reals, n.data(), integers);
            try {
                out.push_back(std::to_string(tree.Predict(&collection)));
            } catch (const Dravik::CError& e) {
                out.push_back(e.what());
            }
        }
    } catch (const Dravik::CError& e) {
        out.push_back(e.what());
    }
    return out;
}

std::string g_good;
std::vector<std::string> g_expected;
CDecisionTree* g_tree = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_good = fuzz::Shipped("voices/dalo/F04.mdl").string();
    CDecisionTree fresh;
    fresh.LoadTreeFromFile(g_good);
    g_expected = Answers(fresh);
    g_tree = new CDecisionTree();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteInput("tree.mdl", data, size).string();
    try {
        g_tree->LoadTreeFromFile(path);
        Answers(*g_tree);
    } catch (const Dravik::CError&) {
        g_tree->LoadTreeFromFile(g_good);
        fuzz::Expect(Answers(*g_tree) == g_expected, "the shipped tree predicts differently after another file");
    }
    return 0;
}
