// Tree sources compile to the trees the library reads: every comparison
// answers as written once the tree has gone through the writer and the
// reader, and a wrong source is refused with its line.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "dravik/shared/trees/decision_tree.h"
#include "dravik/shared/trees/tree_writer.h"
#include "testing/scratch_dir.h"
#include "tools/tree-compiler/tree_source.h"

namespace {

using prosody_models::CompileTreeSource;
using prosody_models::TreeSourceError;

class TreeCompiler : public ::testing::Test {
protected:
    // Compiles source, writes it with the library's writer and reads it back.
    void Load(const std::string& source) {
        const prosody_models::CompiledTree compiled = CompileTreeSource(source, "test.tree");
        const std::string path = (dir.Path() / "test.mdl").string();
        WriteTreeFile(path, *compiled.features, compiled.root.get());
        tree.LoadTreeFromFile(path);
    }
    // The prediction with the integer features given by slot, all others 0.
    double Predict(std::map<int, int32_t> integers, std::map<int, double> reals = {}) {
        const CFeatureCollection* layout = tree.GetFeatureCollection();
        std::vector<int32_t> ints;
        std::vector<double> rs;
        for (int32_t slot = 1; slot < layout->Count(); ++slot) {
            if ((*layout)[slot]->Type() == CtxCommon::kRealFeature)
                rs.push_back(reals.count(slot) ? reals[slot] : 0.0);
            else
                ints.push_back(integers.count(slot) ? integers[slot] : 0);
        }
        CFeatureCollection values(*layout);
        values.LoadValuesFromArraies(rs.data(), static_cast<int32_t>(rs.size()), ints.data(),
                                     static_cast<int32_t>(ints.size()));
        return tree.Predict(&values);
    }

    kel::testing::ScratchDir dir {"tree-compiler"};
    CDecisionTree tree;
};

TEST_F(TreeCompiler, EveryComparisonAnswersAsWritten) {
    Load("features duration  # 46 integers\n"
         "if syl_place_in_phrase == 3 { 1.5 }\n"
         "else if D27 != 1 {\n"
         "  if phone in ['a', 'A', 'e'] { -0.5 } else { -0.25 }\n"
         "} else if next_manner >= 3 { 0.75 }\n"
         "else if prev_manner <= 1 { 0.5 }\n"
         "else if word_syllables > 4 { -1 } else if word_syllables < 2 { 2e-1 } else { 0 }");
    // Slots are feature + 1: D33 syl_place_in_phrase is slot 34, D27 slot 28,
    // D0 phone slot 1, D7 next_manner slot 8, D4 prev_manner slot 5, D35 slot 36.
    const struct {
        std::map<int, int32_t> features;
        double value;
    } cases[] = {
        {{{34, 3}}, 1.5},
        {{{28, 0}, {1, 2}}, -0.5},   // a
        {{{28, 0}, {1, 3}}, -0.5},   // a:
        {{{28, 0}, {1, 7}}, -0.5},   // e
        {{{28, 0}, {1, 12}}, -0.25}, // i
        {{{28, 1}, {8, 3}}, 0.75},
        {{{28, 1}, {8, 2}, {5, 1}}, 0.5},
        {{{28, 1}, {8, 2}, {5, 2}, {36, 5}}, -1.0},
        {{{28, 1}, {8, 2}, {5, 2}, {36, 1}}, 0.2},
        {{{28, 1}, {8, 2}, {5, 2}, {36, 3}}, 0.0},
    };
    for (const auto& c : cases) EXPECT_EQ(Predict(c.features), c.value);
}

TEST_F(TreeCompiler, PitchTreesNameIntegerAndRealFeatures) {
    Load("features pitch\nif R6 > 0.5 { if I14 == 1 { 1 } else { 2 } } else if R11 <= -1 { 3 } else { 4 }");
    EXPECT_EQ(tree.GetFeatureCollection()->Count(), 86);
    // R6 is slot 80, I14 slot 15, R11 slot 85.
    EXPECT_EQ(Predict({{15, 1}}, {{80, 0.75}}), 1.0);
    EXPECT_EQ(Predict({}, {{80, 0.75}}), 2.0);
    EXPECT_EQ(Predict({}, {{85, -1.0}}), 3.0);
    EXPECT_EQ(Predict({}, {{85, -0.5}}), 4.0);

    // The same by the names the library gives them; I24 sentence_type is slot 25.
    Load("features pitch\nif span > 0.5 { if syl_stress == 1 { 1 } else { 2 } }\n"
         "else if value <= -1 { 3 } else if sentence_type == 1 { 5 } else { 4 }");
    EXPECT_EQ(Predict({{15, 1}}, {{80, 0.75}}), 1.0);
    EXPECT_EQ(Predict({}, {{80, 0.75}}), 2.0);
    EXPECT_EQ(Predict({}, {{85, -1.0}}), 3.0);
    EXPECT_EQ(Predict({{25, 1}}, {{85, -0.5}}), 5.0);
    EXPECT_EQ(Predict({{25, 2}}, {{85, -0.5}}), 4.0);
}

TEST_F(TreeCompiler, AWrongSourceIsRefusedWithItsLine) {
    const struct {
        const char* source;
        const char* message;
    } cases[] = {
        {"features speed\n0", "test.tree:1: the layout is \"duration\" or \"pitch\""},
        {"features duration\nif loudness == 1 { 0 } else { 1 }", "test.tree:2: \"loudness\" is no feature"},
        {"features duration\n\nif phone == 'Q' { 0 } else { 1 }", "test.tree:3: 'Q' is no phone code"},
        {"features duration\nif phone == 2 { 0 }", "test.tree:2: \"else\" expected"},
        {"features duration\nif syl_stress == 0.5 { 0 } else { 1 }", "test.tree:2: an integer feature is compared"},
        {"features duration\nif syl_stress ~ 1 { 0 } else { 1 }", "test.tree:2: unexpected character '~'"},
        {"features duration\n0.5\n1", "test.tree:3: \"1\" after the tree's last node"},
        {"features duration\nhalf", "test.tree:2: \"half\" is not a number"},
        {"features pitch\nif R12 > 0 { 0 } else { 1 }", "test.tree:2: \"R12\" is no feature"},
    };
    for (const auto& c : cases) {
        try {
            CompileTreeSource(c.source, "test.tree");
            ADD_FAILURE() << c.source;
        } catch (const TreeSourceError& error) {
            EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u) << error.what();
        }
    }
    std::string deep = "features duration\n";
    for (int i = 0; i < 100; ++i) deep += "if phone == 1 { 0 } else ";
    deep += "{ 1 }";
    EXPECT_THROW(CompileTreeSource(deep, "deep.tree"), TreeSourceError);
}

} // namespace
