#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

#include "dravik/shared/trees/decision_tree.h"
#include "testing/scratch_dir.h"
#include "tools/cart/cart_tree.h"
#include "tools/cart/sample_file.h"

namespace {

// One feature 0..9; the answer is 1 above 3.
Cart::Samples Step() {
    Cart::Samples s;
    for (int32_t x = 0; x < 10; ++x) s.Add({x}, x > 3 ? 1.0 : 0.0);
    return s;
}

Cart::Options Loose() {
    Cart::Options o;
    o.minLeaf = 1;
    return o;
}

const char kHeader1[] = "2\nr\ni 1\n";

TEST(CartTrain, AThresholdAsksWithTheOperatorWhoseYesSideHasTheLargerAnswers) {
    struct Case {
        bool greater, less, equal;
        const char* nodes;
    } cases[] = {
        {true, true, true, "1 2 3 10\n1 6\n0 4"},  // yes: x > 3
        {false, true, true, "1 3 4 10\n0 4\n1 6"}, // only "less": yes is x < 4
        {true, false, false, "1 2 3 10\n1 6\n0 4"},
    };
    for (const Case& c : cases) {
        Cart::Options o = Loose();
        o.greater = c.greater;
        o.less = c.less;
        o.equal = c.equal;
        EXPECT_EQ(Cart::FormatTree(*Cart::Train(Step(), o), 1), kHeader1 + std::string(c.nodes));
    }
}

TEST(CartTrain, OneValueAmongOthersIsAskedForByEquality) {
    Cart::Samples s;
    for (int i = 0; i < 4; ++i) {
        s.Add({1}, 0.0);
        s.Add({5}, 1.0);
        s.Add({9}, 0.0);
    }
    EXPECT_EQ(Cart::FormatTree(*Cart::Train(s, Loose()), 1), kHeader1 + std::string("1 4 5 12\n1 4\n0 8"));
}

TEST(CartTrain, LeavesHoldTheMeanAndStopAtTheLimits) {
    Cart::Samples s = Step();
    Cart::Options o = Loose();
    o.maxDepth = 0;
    EXPECT_EQ(Cart::FormatTree(*Cart::Train(s, o), 1), kHeader1 + std::string("0.6 10"));

    o = Loose();
    o.minLeaf = 5; // a split at 3 would leave a side of 4
    const auto tree = Cart::Train(s, o);
    ASSERT_FALSE(tree->leaf);
    EXPECT_EQ(tree->yes->count, 5u);
    EXPECT_EQ(tree->no->count, 5u);
    EXPECT_DOUBLE_EQ(tree->yes->value, 1.0);
    EXPECT_DOUBLE_EQ(tree->no->value, 0.2);

    o.minLeaf = 6;
    EXPECT_TRUE(Cart::Train(s, o)->leaf);
}

TEST(CartTrain, TheSameSamplesInAnyOrderGiveTheSameFile) {
    std::mt19937 random(7);
    Cart::Samples s;
    for (int i = 0; i < 400; ++i) {
        const int32_t a = static_cast<int32_t>(random() % 6);
        const int32_t b = static_cast<int32_t>(random() % 9) - 1;
        const int32_t c = static_cast<int32_t>(random() % 3);
        s.Add({a, b, c}, (a == 2 && b > 3) || c == 1 ? 1.0 : 0.0);
    }
    const std::string once = Cart::FormatTree(*Cart::Train(s, Loose()), 3);
    EXPECT_EQ(Cart::FormatTree(*Cart::Train(s, Loose()), 3), once);

    Cart::Samples shuffled;
    std::vector<size_t> order(s.Size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), random);
    for (size_t i : order) shuffled.Add(s.rows[i], s.answers[i]);
    EXPECT_EQ(Cart::FormatTree(*Cart::Train(shuffled, Loose()), 3), once);
}

TEST(CartTrain, TheWrittenTreeLoadsAndPredictsAsTrained) {
    std::mt19937 random(11);
    Cart::Samples s;
    for (int i = 0; i < 300; ++i) {
        const int32_t a = static_cast<int32_t>(random() % 20);
        const int32_t b = static_cast<int32_t>(random() % 4);
        s.Add({a, b}, a * 0.5 + (b == 2 ? 3.0 : 0.0));
    }
    const auto tree = Cart::Train(s, Loose());
    kel::testing::ScratchDir dir("cart");
    const std::string path = dir.Path().string() + "/t.mdl";
    Cart::WriteTree(path, *tree, 2);

    CDecisionTree loaded;
    ASSERT_NO_THROW(loaded.LoadTreeFromFile(path));
    CFeatureCollection values(*loaded.GetFeatureCollection());
    for (size_t i = 0; i < s.Size(); ++i) {
        values.LoadValuesFromArraies(nullptr, 0, s.rows[i].data(), 2);
        EXPECT_DOUBLE_EQ(loaded.Predict(&values), Cart::Predict(*tree, s.rows[i]));
        EXPECT_NEAR(Cart::Predict(*tree, s.rows[i]), s.answers[i], 1e-9);
    }
}

TEST(CartTrain, RoundedLeavesOfOneAnswerFoldIntoOne) {
    Cart::Samples s;
    for (int32_t x = 0; x < 12; ++x) s.Add({x}, x < 4 ? 0.0 : x < 8 ? 0.8 : 1.0);
    auto tree = Cart::Train(s, Loose());
    EXPECT_EQ(Cart::CountNodes(*tree), 5u);
    Cart::MapLeaves(*tree, [](double v) { return v >= 0.5 ? 1.0 : 0.0; });
    Cart::MergeEqualLeaves(*tree);
    EXPECT_EQ(Cart::FormatTree(*tree, 1), kHeader1 + std::string("1 2 3 12\n1 8\n0 4"));
}

TEST(CartTrain, RefusesWhatItCannotLearnFrom) {
    Cart::Options o = Loose();
    EXPECT_THROW(Cart::Train(Cart::Samples(), o), std::invalid_argument);
    o.minLeaf = 0;
    EXPECT_THROW(Cart::Train(Step(), o), std::invalid_argument);
    o = Loose();
    o.greater = o.less = o.equal = false;
    EXPECT_THROW(Cart::Train(Step(), o), std::invalid_argument);
}

TEST(CartSampleFile, ReadsLinesAndNamesTheOneItCannotRead) {
    const Cart::Samples s = Cart::ReadSamples("# answer then features\n1 3 -1\n\n0.25 4 7\r\n", "s.txt");
    ASSERT_EQ(s.Size(), 2u);
    EXPECT_EQ(s.featureCount, 2u);
    EXPECT_EQ(s.rows[1], (std::vector<int32_t> {4, 7}));
    EXPECT_DOUBLE_EQ(s.answers[1], 0.25);
    EXPECT_EQ(Cart::FormatSample(s.rows[0], s.answers[0]), "1 3 -1");

    const char* bad[][2] = {
        {"1 2 3\n0 4\n", "s.txt:2: a sample has 1 features, not 2"},
        {"x 2\n", "s.txt:1: the answer is not a number"},
        {"nan 2\n", "s.txt:1: the answer is not a number"},
        {"1 2.5\n", "s.txt:1: feature 1 is not an integer"},
        {"1 99999999999\n", "s.txt:1: feature 1 is not an integer"},
        {"1\n", "s.txt:1: the line has no features"},
    };
    for (const auto& [text, message] : bad) {
        try {
            Cart::ReadSamples(text, "s.txt");
            ADD_FAILURE() << text;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}

} // namespace
