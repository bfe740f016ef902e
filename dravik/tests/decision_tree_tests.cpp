#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dravik/shared/error/error.h"
#include "dravik/shared/trees/decision_tree.h"
#include "dravik/shared/trees/tree_report.h"
#include "dravik/shared/trees/tree_writer.h"
#include "platform/text/utf.h"
#include "testing/scratch_dir.h"

using CtxCommon::CFeature;
using CtxCommon::CFeatureValue;

namespace {

const std::string kCannotOpen = "Error(CDecisionTree::LoadTreeFromFile): I can't open the specified file";
const std::string kFeatureNumber = "Error(CDecisionTree::LoadTreeFromFile): Feature Number is incorrect";
const std::string kNotCorrectTree = "Error(CDecisionTree::LoadTreeFromFile): File isn' doesn't contain correct tree";
const std::string kNotTrueStructure =
    "Error(CDecisionTree::LoadTreeFromFile): File doesn't contain a tree with true structure";
const std::string kOperatorType =
    "Error(CDecisionTree::LoadTreeFromFile): Feature operator doesn't match with its type.";
const std::string kFormat = "Error(CDecisionTree::LoadTreeFromFile) : Incorrect file format";
const std::string kEmptyLeaves = "Error(CDecisionTree::Predict):The leaves of decision tree can't be empty.";
const std::string kCountText =
    "Error(CFeatureCollection::LoadValuesFromArraies) : The number of input features is incorrect. ";
const std::string kOutOfRange = "Error(CFeatureCollection::operator[]):The index is out of the range.";
const std::string kNullFeature =
    "Error(CFeatureCollection::AddFeature):Null feature isn't allowed to be added to the collection.";

// Runs f and returns the text it throws, or "(nothing thrown)".
template <typename F>
std::string Thrown(F&& f) {
    try {
        f();
    } catch (const Dravik::CError& error) {
        return error.what();
    }
    return "(nothing thrown)";
}

class DecisionTreeTest : public ::testing::Test {
protected:
    std::string WriteFile(const std::string& text, const std::string& name = "tree.mdl") {
        dir.Write(name, text);
        return (dir.Path() / name).string();
    }

    // Loads text as a tree file and returns the tree.
    CDecisionTree Load(const std::string& text) {
        CDecisionTree tree;
        tree.LoadTreeFromFile(WriteFile(text));
        return tree;
    }

    std::string LoadError(const std::string& text) {
        return Thrown([&] { Load(text); });
    }

    // Copies the tree's collection, fills it and predicts.
    static double Predict(const CDecisionTree& tree, std::vector<double> reals, std::vector<int32_t> integers) {
        CFeatureCollection values(*tree.GetFeatureCollection());
        values.LoadValuesFromArraies(reals.data(), int32_t(reals.size()), integers.data(), int32_t(integers.size()));
        return tree.Predict(&values);
    }

    kel::testing::ScratchDir dir {"trees"};
};

// Slots 1 and 2 integer, slot 3 real; the root's yes child is 1.0 and its no child 2.0.
std::string OneQuestion(const std::string& question) { return "4\nr 3\ni 1 2\n" + question + "\n1.0 0\n2.0 0"; }

TEST_F(DecisionTreeTest, LeafOnlyTreePredictsItsValueForAnyValues) {
    CDecisionTree tree = Load("3\nr 2\ni 1\n-0.75 12");
    EXPECT_EQ(Predict(tree, {5.5}, {1}), -0.75);
    EXPECT_EQ(Predict(tree, {-1.0}, {-1}), -0.75);
}

TEST_F(DecisionTreeTest, EachOperatorOnIntegerAndRealFeatures) {
    struct Case {
        const char* question;
        double real;   // slot 3
        int32_t first; // slot 1
        double expected;
    } cases[] = {
        {"1 2 5 x", 0, 6, 1.0},        {"1 2 5 x", 0, 5, 2.0},      // integer > integer
        {"1 3 5 x", 0, 4, 1.0},        {"1 3 5 x", 0, 5, 2.0},      // integer < integer
        {"1 4 5 x", 0, 5, 1.0},        {"1 4 5 x", 0, 6, 2.0},      // integer == integer
        {"1 4 -1 x", 0, -1, 1.0},                                   // absent neighbour
        {"1 2 4.5 x", 0, 5, 1.0},      {"1 2 4.5 x", 0, 4, 2.0},    // integer > real
        {"1 3 4.5 x", 0, 4, 1.0},      {"1 3 4.5 x", 0, 5, 2.0},    // integer < real
        {"3 1 0.25 x", 0.25, 0, 1.0},  {"3 1 0.25 x", 0.5, 0, 2.0}, // real == real
        {"3 1 3e0 x", 3.0, 0, 1.0},                                 // "e" makes the threshold real
        {"3 2 2 x", 2.5, 0, 1.0},      {"3 2 2 x", 2.0, 0, 2.0},    // real > integer
        {"3 3 2 x", 1.5, 0, 1.0},      {"3 3 2 x", 2.0, 0, 2.0},    // real < integer
        {"3 2 -0.5 x", -0.25, 0, 1.0}, {"3 3 1e-3 x", 0.0, 0, 1.0},
    };
    for (const Case& c : cases) {
        CDecisionTree tree = Load(OneQuestion(c.question));
        EXPECT_EQ(Predict(tree, {c.real}, {c.first, 0}), c.expected)
            << c.question << " with " << c.first << ", " << c.real;
    }
}

TEST_F(DecisionTreeTest, ThresholdTypeComesFromItsText) {
    // Integer equality needs an integer threshold: "3" answers, "3.0" and "3e0" are real thresholds.
    EXPECT_EQ(Predict(Load(OneQuestion("1 4 3 x")), {0}, {3, 0}), 1.0);
    for (const char* question : {"1 4 3.0 x", "1 4 3e0 x"}) {
        CDecisionTree tree = Load(OneQuestion(question));
        EXPECT_EQ(Thrown([&] {
                      Predict(tree, {0}, {3, 0});
                  }),
                  "Error(CQuestion::GetAnswer):Incorrect operator.")
            << question;
    }
    // Real equality with an integer threshold, and an unknown operator on a real value.
    for (const char* question : {"3 1 3 x", "3 7 3.0 x"}) {
        CDecisionTree tree = Load(OneQuestion(question));
        EXPECT_EQ(Thrown([&] {
                      Predict(tree, {3.0}, {0, 0});
                  }),
                  "Error(CQuestion::GetAnswer):An incorrect operator.")
            << question;
    }
}

// Root asks slot 1; its yes child asks slot 2 and its no child slot 3 (real);
// the leaves follow breadth first: 1, 2 under the yes question, 3, 4 under the no question.
const char kBushyTree[] = "4\nr 3\ni 1 2\n1 4 1 a\n2 2 0 b\n3 3 0.5 c\n1 0\n2 0\n3 0\n4 0";

TEST_F(DecisionTreeTest, NodesAreReadBreadthFirst) {
    CDecisionTree tree = Load(kBushyTree);
    EXPECT_EQ(Predict(tree, {0.0}, {1, 7}), 1.0);
    EXPECT_EQ(Predict(tree, {0.0}, {1, 0}), 2.0);
    EXPECT_EQ(Predict(tree, {0.25}, {0, 7}), 3.0);
    EXPECT_EQ(Predict(tree, {0.75}, {0, 7}), 4.0);
}

TEST_F(DecisionTreeTest, CarriageReturnsBeforeLineFeedsAreAccepted) {
    std::string crlf;
    for (char c : std::string(kBushyTree)) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    CDecisionTree tree = Load(crlf);
    EXPECT_EQ(Predict(tree, {0.0}, {1, 0}), 2.0);
    EXPECT_EQ(Predict(tree, {0.75}, {0, 7}), 4.0);
    // Blanks and carriage returns inside a node line separate tokens.
    EXPECT_EQ(Predict(Load("2\nr\r\ni 1\r\n   1 \r 4  2 x\r\n7 0\r\n8 0"), {}, {2}), 7.0);
}

TEST_F(DecisionTreeTest, TreeWithoutRealFeaturesLoadsAndPredicts) {
    // As the duration and ezafe trees: 46 integer features and a real-feature line with its marker only.
    std::string integers = "i";
    for (int i = 1; i <= 46; ++i) integers += " " + std::to_string(i);
    const std::string text = "47\nr\n" + integers + "\n34 4 3 x\n1.0 0\n28 4 1 x\n0.4 0\n27 2 0 x\n-0.3 0\n-0.1 0";
    CDecisionTree tree = Load(text);
    std::vector<int32_t> values(46, -1);
    EXPECT_EQ(Predict(tree, {}, values), -0.1);
    values[27 - 1] = 1;
    EXPECT_EQ(Predict(tree, {}, values), -0.3);
    values[28 - 1] = 1;
    EXPECT_EQ(Predict(tree, {}, values), 0.4);
    values[34 - 1] = 3;
    EXPECT_EQ(Predict(tree, {}, values), 1.0);
    // A caller that still passes real values for such a tree is told so.
    CFeatureCollection copy(*tree.GetFeatureCollection());
    double one = 1.0;
    EXPECT_EQ(Thrown([&] { copy.LoadValuesFromArraies(&one, 1, values.data(), 46); }), kCountText);
}

TEST_F(DecisionTreeTest, MalformedFilesAreRefusedWithTheirTexts) {
    std::string longLine = "1 2 0 " + std::string(250, 'x');
    struct Case {
        std::string text;
        std::string error;
    } cases[] = {
        {"", kFormat},
        {"three\nr\ni 1\n1 0", kFormat},
        {"0\nr\ni\n1 0", kFormat},
        {"2000000\nr\ni 1\n1 0", kFormat},      // more slots than the file could declare
        {"3\nr\n", kFormat},                    // no integer line
        {"3\n\ni 1 2\n1 0", kFormat},           // no marker
        {"3\nr1\ni 2\n1 0", kFormat},           // index glued to the marker
        {"3\nr 3\ni 1 2\n1 0", kFeatureNumber}, // index not below N
        {"3\nr\ni 1 9\n1 0", kFeatureNumber},
        {"3\nr 0\ni 1 2\n1 0", kFormat}, // indices start at 1
        {"3\nr -1\ni 1 2\n1 0", kFormat},
        {"3\nr\ni 1 two\n1 0", kFormat},
        {"3\nr\ni 1 2\n5 2 0 x\n1 0\n2 0", kFeatureNumber},
        {"3\nr\ni 1 2\n0 2 0 x\n1 0\n2 0", kFormat},
        {"3\nr\ni 1\n2 2 0 x\n1 0\n2 0", kFeatureNumber},    // slot 2 declared on neither line
        {"3\nr 2\ni 1\n1 1 0.5 x\n1 0\n2 0", kOperatorType}, // real equality on an integer feature
        {"3\nr 2\ni 1\n2 4 1 x\n1 0\n2 0", kOperatorType},   // integer equality on a real feature
        {"3\nr\ni 1 2\n1 2 0\n1 0\n2 0", kFormat},           // three tokens
        {"3\nr\ni 1 2\n1 0 extra x y", kFormat},
        {"3\nr\ni 1 2\n1 2 0 x\n\n2 0", kFormat}, // blank node line
        {"3\nr\ni 1 2\n1 2 0 x\n   \r\n2 0", kFormat},
        {"3\nr\ni 1 2\nhigh 0", kFormat},
        {"3\nr\ni 1 2\nnan 0", kFormat},
        {"3\nr\ni 1 2\n1 2 one x\n1 0\n2 0", kFormat},
        {"3\nr\ni 1 2\n1 2 1e999 x\n1 0\n2 0", kFormat},
        {"3\nr\ni 1 2\n1 2 99999999999 x\n1 0\n2 0", kFormat},
        {"3\nr\ni 1 2\n" + longLine + "\n1 0\n2 0", kFormat},
        {"3\nr\ni 1 2\n1 2 0 x\n1 0\n2 0\n", kNotCorrectTree},    // line feed after the last node
        {"3\nr\ni 1 2\n1 2 0 x\n1 0\n2 0\n3 0", kNotCorrectTree}, // a node too many
        {"3\nr\ni 1 2\n1 2 0 x\n1 0", kNotTrueStructure},         // ends after a yes child
        {"3\nr\ni 1 2\n1 2 0 x\n2 2 0 x\n1 0\n2 0", kNotTrueStructure},
        {"3\nr\ni 1 2\n1 2 0 x\n2 2 0 x\n1 0\n", kFormat}, // line feed, then nothing
    };
    for (const Case& c : cases) EXPECT_EQ(LoadError(c.text), c.error) << c.text;
}

TEST_F(DecisionTreeTest, DamagedFilesOnlyEverThrowTexts) {
    // Every cut of a good file and every byte replaced by a troublesome one:
    // loading and predicting either work or throw a text, nothing else.
    const std::string good = std::string(kBushyTree);
    std::vector<std::string> variants;
    for (size_t cut = 0; cut < good.size(); ++cut) variants.push_back(good.substr(0, cut));
    for (size_t at = 0; at < good.size(); ++at)
        for (char c : std::string("\n\r -.e09x\0", 11)) {
            std::string damaged = good;
            damaged[at] = c;
            variants.push_back(damaged);
        }
    const std::string path = WriteFile("", "damaged.mdl");
    size_t loaded = 0;
    for (const std::string& text : variants) {
        WriteFile(text, "damaged.mdl");
        CDecisionTree tree;
        try {
            tree.LoadTreeFromFile(path);
            ++loaded;
            CFeatureCollection values(tree.GetFeatureCollection()->Count());
            for (int32_t i = 1; i < values.Count(); ++i) {
                const CFeature* declared = (*tree.GetFeatureCollection())[i];
                if (declared) values.AddFeature(declared);
            }
            tree.Predict(&values);
        } catch (const Dravik::CError&) {
        } catch (...) {
            ADD_FAILURE() << "not a thrown text for: " << text;
        }
    }
    EXPECT_GT(loaded, 0u);
    EXPECT_LT(loaded, variants.size());
}

TEST_F(DecisionTreeTest, UnreadableFilesAreRefused) {
    CDecisionTree tree;
    // The text stays as it always was; the file and the reader's reason go with it.
    const struct {
        std::string path, cause;
    } unread[] = {{(dir.Path() / "missing.mdl").string(), "No such file or directory"},
                  {dir.Path().string(), "it is a folder"},
                  {"", "no file was named"}};
    for (const auto& u : unread) {
        try {
            tree.LoadTreeFromFile(u.path);
            ADD_FAILURE() << u.path << " loaded";
        } catch (const Dravik::CError& error) {
            EXPECT_EQ(error.what(), kCannotOpen);
            EXPECT_EQ(error.File(), kel::text::Utf8ToWide(u.path));
            EXPECT_EQ(error.Cause(), u.cause);
        }
    }
    EXPECT_EQ(tree.GetFeatureCollection(), nullptr);
    EXPECT_EQ(Thrown([&] { tree.Predict(nullptr); }),
              "Error(CDecisionTree::Predict):Feature collection shouldn't be empty !!!");
    CFeatureCollection none(1);
    EXPECT_EQ(Thrown([&] { tree.Predict(&none); }), kEmptyLeaves);
}

TEST_F(DecisionTreeTest, MissingNodesAtTheEndFailWhenAPredictionReachesThem) {
    // The file ends before the children of the root's no question.
    CDecisionTree tree = Load("3\nr\ni 1 2\n1 2 0 x\n5.0 0\n2 2 0 x");
    EXPECT_EQ(Predict(tree, {}, {1, 0}), 5.0);
    EXPECT_EQ(Thrown([&] { Predict(tree, {}, {0, 0}); }), kEmptyLeaves);
    // A root question alone, and a file that ends right after its feature lines.
    CDecisionTree lonely = Load("3\nr\ni 1 2\n1 2 0 x");
    EXPECT_EQ(Thrown([&] { Predict(lonely, {}, {1, 1}); }), kEmptyLeaves);
    CDecisionTree empty = Load("3\nr\ni 1 2");
    EXPECT_EQ(empty.Root(), nullptr);
    EXPECT_EQ(Thrown([&] { Predict(empty, {}, {1, 1}); }), kEmptyLeaves);
}

TEST_F(DecisionTreeTest, FailedLoadKeepsThePreviousTree) {
    CDecisionTree tree = Load(kBushyTree);
    EXPECT_EQ(Thrown([&] { tree.LoadTreeFromFile(WriteFile("2\nr\ni 1\n1 2 0 x\n1 0\n2 0\n", "bad.mdl")); }),
              kNotCorrectTree);
    ASSERT_NE(tree.GetFeatureCollection(), nullptr);
    EXPECT_EQ(tree.GetFeatureCollection()->Count(), 4);
    EXPECT_EQ(Predict(tree, {0.75}, {0, 7}), 4.0);
    // A good file replaces both the nodes and the collection.
    tree.LoadTreeFromFile(WriteFile("2\nr\ni 1\n9 0", "good.mdl"));
    EXPECT_EQ(tree.GetFeatureCollection()->Count(), 2);
    EXPECT_EQ(Predict(tree, {}, {3}), 9.0);
}

TEST_F(DecisionTreeTest, PredictionChecksTheCallersCollection) {
    CDecisionTree tree = Load(kBushyTree);
    // Too small a collection for the question's feature.
    CFeatureCollection small(1);
    EXPECT_EQ(Thrown([&] { tree.Predict(&small); }), kOutOfRange);
    // A collection without the asked feature.
    CFeatureCollection gap(4);
    EXPECT_EQ(Thrown([&] { tree.Predict(&gap); }),
              "Error(CQuestion::GetAnswer):The indexes of the two features should be equla with each other.");
    // A value record of no known type.
    CFeatureCollection odd(4);
    CFeature strange(1, CFeatureValue {7, 1, 1.0});
    odd.AddFeature(&strange);
    EXPECT_EQ(Thrown([&] { tree.Predict(&odd); }), "Error(CQuestion::GetAnswer):An incorrect type.");
}

TEST_F(DecisionTreeTest, DeepTreesLoadPredictCopyAndFreeWithoutRecursion) {
    // A chain of 200000 questions "slot 1 < k": each yes child is the leaf k, each no child the next question.
    const int depth = 200000;
    std::string text = "2\nr\ni 1\n1 3 1 0";
    for (int k = 1; k < depth; ++k) text += "\n" + std::to_string(k) + " 0\n1 3 " + std::to_string(k + 1) + " 0";
    text += "\n" + std::to_string(depth) + " 0\n-1 0";
    CDecisionTree tree = Load(text);
    EXPECT_EQ(Predict(tree, {}, {0}), 1.0);
    EXPECT_EQ(Predict(tree, {}, {depth - 1}), double(depth));
    EXPECT_EQ(Predict(tree, {}, {depth}), -1.0);

    CNode copy(*tree.Root());
    EXPECT_EQ(copy.Parent(), nullptr);
    const CNode* node = &copy;
    int questions = 0;
    while (!node->IsLeaf()) {
        ++questions;
        EXPECT_EQ(node->No()->Parent(), node);
        node = node->No();
    }
    EXPECT_EQ(questions, depth);
    // Compared as a flag: a diff of two megabytes of text would swamp the output.
    const std::string written = FormatTreeFile(tree);
    EXPECT_TRUE(written == text) << "first difference at byte "
                                 << std::mismatch(written.begin(), written.end(), text.begin(), text.end()).first -
                                        written.begin();
}

TEST(TreeFeatureCollection, FillsSlotsInOrderByKind) {
    // The pitch layout: 73 integer features in slots 1-73, 12 real ones in 74-85.
    CFeatureCollection pitch(86);
    for (int32_t i = 1; i <= 73; ++i) {
        CFeature f(i, CFeatureValue::Integer(0));
        pitch.AddFeature(&f);
    }
    for (int32_t i = 74; i <= 85; ++i) {
        CFeature f(i, CFeatureValue::Real(0.0));
        pitch.AddFeature(&f);
    }
    std::vector<double> reals(12);
    std::vector<int32_t> integers(73);
    for (int i = 0; i < 12; ++i) reals[i] = 0.5 * i;
    for (int i = 0; i < 73; ++i) integers[i] = 100 + i;
    pitch.LoadValuesFromArraies(reals.data(), 12, integers.data(), 73);
    EXPECT_EQ(pitch[1]->Value().integer, 100);
    EXPECT_EQ(pitch[73]->Value().integer, 172);
    EXPECT_EQ(pitch[74]->Value().real, 0.0);
    EXPECT_EQ(pitch[85]->Value().real, 5.5);

    CFeatureCollection fewer(85);
    for (int32_t i = 1; i < 85; ++i) {
        CFeature f(i, CFeatureValue::Integer(0));
        fewer.AddFeature(&f);
    }
    EXPECT_EQ(Thrown([&] { fewer.LoadValuesFromArraies(reals.data(), 12, integers.data(), 73); }), kCountText);
    EXPECT_EQ(Thrown([&] { pitch.LoadValuesFromArraies(reals.data(), -1, integers.data(), 86); }), kCountText);
    EXPECT_EQ(Thrown([&] { pitch.LoadValuesFromArraies(nullptr, 12, integers.data(), 73); }), kCountText);
}

TEST(TreeFeatureCollection, WrongMixOfKindsChangesNothing) {
    // Slots 1 and 3 integer, slot 2 real.
    CFeatureCollection c(4);
    CFeature a(1, CFeatureValue::Integer(7)), b(2, CFeatureValue::Real(0.5)), d(3, CFeatureValue::Integer(9));
    for (const CFeature* f : {&a, &b, &d}) c.AddFeature(f);
    const double reals[] = {1.0, 2.0};
    const int32_t integers[] = {1, 2, 3};
    const std::string prefix = "Error(CFeatureCollection::LoadValuesFromArraies) : ";
    const std::string shortIntegers = Thrown([&] { c.LoadValuesFromArraies(reals, 2, integers, 1); });
    EXPECT_EQ(shortIntegers.rfind(prefix, 0), 0u) << shortIntegers;
    EXPECT_NE(shortIntegers.find("integer"), std::string::npos) << shortIntegers;
    const std::string shortReals = Thrown([&] { c.LoadValuesFromArraies(reals, 0, integers, 3); });
    EXPECT_EQ(shortReals.rfind(prefix, 0), 0u) << shortReals;
    EXPECT_NE(shortReals.find("real"), std::string::npos) << shortReals;
    EXPECT_EQ(c[1]->Value().integer, 7);
    EXPECT_EQ(c[2]->Value().real, 0.5);
    EXPECT_EQ(c[3]->Value().integer, 9);
}

TEST(TreeFeatureCollection, SlotsAndCopies) {
    CFeatureCollection c(3);
    EXPECT_EQ(Thrown([&] { c.AddFeature(nullptr); }), kNullFeature);
    EXPECT_EQ(Thrown([&] { (void)c[0]; }), kOutOfRange);
    EXPECT_EQ(Thrown([&] { (void)c[3]; }), kOutOfRange);
    CFeature outside(3, CFeatureValue::Integer(1));
    EXPECT_EQ(Thrown([&] { c.AddFeature(&outside); }), kOutOfRange);

    CFeature first(1, CFeatureValue::Integer(1));
    EXPECT_EQ(c.AddFeature(&first), 1);
    // A copy needs every slot filled.
    EXPECT_EQ(Thrown([&] { CFeatureCollection copy(c); }), kNullFeature);

    CFeature second(2, CFeatureValue::Real(2.5));
    c.AddFeature(&second);
    CFeature replaced(1, CFeatureValue::Integer(4));
    c.AddFeature(&replaced);
    CFeatureCollection copy(c);
    EXPECT_EQ(copy[1]->Value().integer, 4);
    CFeatureValue changed = CFeatureValue::Real(9.0);
    copy[2]->SetValue(&changed);
    EXPECT_EQ(copy[2]->Value().real, 9.0);
    EXPECT_EQ(c[2]->Value().real, 2.5); // the copy owns its features
}

TEST(TreeFeature, SetValueKeepsTheType) {
    CFeature f(5, CFeatureValue::Integer(3));
    EXPECT_EQ(Thrown([&] { f.SetValue(nullptr); }), "Error(CFeature::SetValue):Value is null.");
    CFeatureValue real = CFeatureValue::Real(1.5);
    EXPECT_EQ(Thrown([&] { f.SetValue(&real); }), "Error(CFeature::SetValue):Type mis match.");
    CFeatureValue eight = CFeatureValue::Integer(8);
    f.SetValue(&eight);
    EXPECT_EQ(f.Value().integer, 8);
    EXPECT_EQ(f.Index(), 5);
}

TEST(TreeNode, ChildrenAndQuestions) {
    EXPECT_EQ(Thrown([] { CQuestion(2, nullptr); }), "Error(CQuestion::CQuestion):The question should have a featue.");
    CFeature threshold(1, CFeatureValue::Integer(0));
    CNode root(nullptr, CQuestion(kOpGreater, &threshold));
    CNode leaf(nullptr, 1.5);
    for (auto add : {&CNode::AddToLeft, &CNode::AddToRight}) {
        EXPECT_EQ(Thrown([&] { (root.*add)(nullptr); }),
                  "Error(CNode::AddToLeft):I can't store null node in the tree.");
        CNode* attached = (root.*add)(&leaf);
        EXPECT_NE(attached, &leaf); // a copy is attached
        EXPECT_EQ(attached->Parent(), &root);
        EXPECT_EQ(attached->Value(), 1.5);
        EXPECT_EQ(Thrown([&] { (root.*add)(&leaf); }), "Error(CNode::AddToLeft):The node already has a left child.");
    }
    CFeatureCollection values(2);
    CFeature one(1, CFeatureValue::Integer(1));
    values.AddFeature(&one);
    EXPECT_TRUE(root.CheckQuery(values));
    EXPECT_EQ(Thrown([&] { leaf.CheckQuery(values); }),
              "Error(CNode::CheckQuery):leaf nodes doesn't have any question!!!");
}

TEST_F(DecisionTreeTest, WriterOutputReadsBackExactly) {
    // Load, write and read again: the same text, the same predictions.
    CDecisionTree tree = Load("4\nr 3\ni 1 2\n1 4 1 0\n2 2 -3 0\n3 3 0.5 0\n1 0\n2.25 0\n-3 0\n1e-07 0");
    const std::string text = FormatTreeFile(tree);
    EXPECT_EQ(text, "4\nr 3\ni 1 2\n1 4 1 0\n2 2 -3 0\n3 3 0.5 0\n1 0\n2.25 0\n-3 0\n1e-07 0");

    // A tree built in code: a real threshold keeps its type even when it is whole.
    CFeatureCollection layout(3);
    CFeature integer(1, CFeatureValue::Integer(0)), real(2, CFeatureValue::Real(0.0));
    layout.AddFeature(&integer);
    layout.AddFeature(&real);
    CFeature atThree(2, CFeatureValue::Real(3.0));
    CNode root(nullptr, CQuestion(kOpEqualReal, &atThree));
    CNode yes(nullptr, 0.5), no(nullptr, -0.5);
    root.AddToLeft(&yes);
    root.AddToRight(&no);
    const std::string path = (dir.Path() / "built.mdl").string();
    WriteTreeFile(path, layout, &root);
    EXPECT_EQ(dir.Read("built.mdl"), "3\nr 2\ni 1\n2 1 3.0 0\n0.5 0\n-0.5 0");
    CDecisionTree built;
    built.LoadTreeFromFile(path);
    EXPECT_EQ(Predict(built, {3.0}, {0}), 0.5);
    EXPECT_EQ(Predict(built, {2.0}, {0}), -0.5);
}

TEST_F(DecisionTreeTest, WriterRefusesTreesThatCouldNotPredict) {
    CFeatureCollection layout(3);
    CFeature integer(1, CFeatureValue::Integer(0)), real(2, CFeatureValue::Real(0.0));
    layout.AddFeature(&integer);
    layout.AddFeature(&real);
    CNode leaf(nullptr, 1.0);

    auto refusal = [&](const CFeatureCollection& features, const CNode* root) {
        return Thrown([&] { WriteTreeFile((dir.Path() / "out.mdl").string(), features, root); });
    };
    auto question = [&](int32_t op, const CFeature& f, bool withChildren) {
        auto node = std::make_unique<CNode>(nullptr, CQuestion(op, &f));
        if (withChildren) {
            node->AddToLeft(&leaf);
            node->AddToRight(&leaf);
        }
        return node;
    };
    const CFeature realThresholdOnInteger(1, CFeatureValue::Real(3.0));
    const CFeature integerThresholdOnReal(2, CFeatureValue::Integer(3));
    const CFeature undeclared(5, CFeatureValue::Integer(3));
    const CFeature fine(1, CFeatureValue::Integer(3));
    CNode nan(nullptr, std::nan(""));
    CFeatureCollection gap(3);
    gap.AddFeature(&integer);

    const std::vector<std::string> refusals = {
        refusal(layout, nullptr),
        refusal(gap, &leaf),
        refusal(layout, &nan),
        refusal(layout, question(kOpEqualInteger, realThresholdOnInteger, true).get()),
        refusal(layout, question(kOpEqualReal, integerThresholdOnReal, true).get()),
        refusal(layout, question(9, fine, true).get()),
        refusal(layout, question(kOpLess, undeclared, true).get()),
        refusal(layout, question(kOpLess, fine, false).get()),
    };
    for (const std::string& text : refusals) EXPECT_EQ(text.rfind("Error(WriteTreeFile): ", 0), 0u) << text;
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "out.mdl"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "out.mdl.tmp"));
}

TEST_F(DecisionTreeTest, ReportShowsLayoutAndEveryFault) {
    CDecisionTree good = Load(kBushyTree);
    TreeReport report = DescribeTree(good);
    EXPECT_EQ(report.count, 4);
    EXPECT_EQ(report.realFeatures, std::vector<int32_t>({3}));
    EXPECT_EQ(report.integerFeatures, std::vector<int32_t>({1, 2}));
    EXPECT_EQ(report.questions, 3u);
    EXPECT_EQ(report.leaves, 4u);
    EXPECT_EQ(report.depth, 3u);
    EXPECT_TRUE(report.problems.empty());

    // Slot 3 undeclared, an integer equality with a real threshold on line 5, and a question without children on line 6.
    CDecisionTree bad = Load("4\nr\ni 1 2\n1 2 0 x\n1 4 2.5 x\n2 3 1 x\n1 0\n2 0");
    report = DescribeTree(bad);
    ASSERT_EQ(report.problems.size(), 3u);
    EXPECT_NE(report.problems[0].find("feature 3"), std::string::npos) << report.problems[0];
    EXPECT_EQ(report.problems[1].rfind("line 5: operator 4", 0), 0u) << report.problems[1];
    EXPECT_EQ(report.problems[2].rfind("line 6: ", 0), 0u) << report.problems[2];

    EXPECT_EQ(DescribeTree(CDecisionTree()).problems.size(), 1u);
    EXPECT_EQ(DescribeTree(Load("2\nr\ni 1")).problems, std::vector<std::string>({"the file has no node lines"}));
}

} // namespace
