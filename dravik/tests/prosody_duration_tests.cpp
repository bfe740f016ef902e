// Duration prediction: the arithmetic from a tree's score to whole
// milliseconds, which tree answers for which phoneme, the trees a voice may
// load, and what the engine does with a voice whose trees are wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "dravik/shared/error/error.h"
#include "dravik/shared/logger/logger.h"
#include "dravik/stages/prosody/driver/process_dsp.h"
#include "dravik/stages/prosody/duration/duration_prediction.h"
#include "dravik/stages/prosody/phones/phone_string_reader.h"
#include "dravik/stages/prosody/phones/phone_table.h"
#include "dravik/tests/prosody_test_voice.h"
#include "dravik/tests/prosody_test_words.h"
#include "testing/scratch_dir.h"

namespace {

using namespace nsDSP;

const char kFormatText[] = "Error(CDecisionTree::LoadTreeFromFile) : Incorrect file format";

// A tree file: slot count, the real and the integer feature lines, nodes.
std::string Tree(const std::string& nodes, int count = 47, const std::string& reals = "r") {
    std::string integers = "i";
    for (int i = 1; i < count; ++i)
        if (reals.find(" " + std::to_string(i) + " ") == std::string::npos &&
            !(reals.size() > 2 && reals.substr(reals.rfind(' ') + 1) == std::to_string(i)))
            integers += " " + std::to_string(i);
    return std::to_string(count) + "\n" + reals + "\n" + integers + "\n" + nodes;
}

TEST(DurationArithmetic, MeanPlusDeviationTimesScoreInWholeMilliseconds) {
    const struct {
        float mean, deviation;
        double score;
        int16_t ms;
    } cases[] = {
        {80, 20, -4.2, 0},                                               // 80 - 84 is below zero
        {80, 20, 0.33, 86},                                              // 86.6, truncated
        {80, 20, 0.0, 80},     {80.9f, 20, 0.0, 80}, {80, 20, -3.99, 0}, // 0.2 truncates to 0
        {80, 20, 2000, 32767},                                           // 40080 does not fit 16 bits
        {80, 20, -2000, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(CDurationPrediction::Duration(c.mean, c.deviation, c.score), c.ms) << c.score;
}

class DurationModelTest : public ::testing::Test {
protected:
    void SetUp() override { saved = GetPhoneStatistics(); }
    void TearDown() override { SetPhoneStatistics(saved); }
    std::wstring Write(const char* name, const std::string& text) { return dir.Write(name, text); }

    PhoneStatisticsTable saved;
    kel::testing::ScratchDir dir {"duration-model"};
};

TEST_F(DurationModelTest, VowelsAskTheVowelTreeAndOnlyPersianPhonesArePredicted) {
    PhoneStatisticsTable statistics;
    for (auto& row : statistics) row = {100.0f, 10.0f, 0.0f, 0.0f};
    SetPhoneStatistics(statistics);
    CDurationPrediction model;
    // Consonants +2, vowels -1; the vowel tree asks about the phone itself.
    model.LoadModel(Write("c.mdl", Tree("2 0")), Write("v.mdl", Tree("1 4 3 x\n-3 0\n-1 0")));

    CProsodySettings settings;
    CDataTree tree(&settings);
    auto add = [&](const char* phones, int16_t language) {
        CWord w;
        w.phones = phones;
        w.language = language;
        PhoneStringToPhonemes(w.phones, w.phonemes, w.stressNumber);
        tree.words.push_back(w);
    };
    add("ba:_ab", 1065); // a pause inside the word
    add("_", 1065);
    add("go", 1033);
    tree.Build();
    std::vector<CDurationPrediction::Tree> asked;
    model.observer = [&](const CDataTree&, size_t, size_t, const DurationVector&, CDurationPrediction::Tree t) {
        asked.push_back(t);
    };
    model.Predict(tree);

    std::vector<int16_t> durations;
    for (const CWord& w : tree.words)
        for (const CPhoneme& p : w.phonemes) durations.push_back(p.duration);
    // b +2, a: (phone 3) -3, pause kept, a -1, b +2; "_" and English untouched.
    EXPECT_EQ(durations, (std::vector<int16_t> {120, 70, 0, 90, 120, 0, 0, 0}));
    using T = CDurationPrediction::Tree;
    // Features are computed for the English word too; no tree is asked.
    EXPECT_EQ(asked, (std::vector<T> {T::kConsonantTree, T::kVowelTree, T::kNoTree, T::kVowelTree, T::kConsonantTree,
                                      T::kNoTree, T::kNoTree}));
}

TEST_F(DurationModelTest, TreesWithoutFortySixIntegerFeaturesAreRefused) {
    const std::wstring good = Write("good.mdl", Tree("0.5 0"));
    const struct {
        std::string text;
        const char* why;
    } bad[] = {
        {Tree("0 0", 46), "45 features"},
        {Tree("0 0", 48), "47 features"},
        {Tree("0 0", 47, "r 7"), "a real feature"},
        {Tree("0 0", 86, "r 74 75 76 77 78 79 80 81 82 83 84 85"), "a pitch tree"},
    };
    for (const auto& c : bad) {
        CDurationPrediction model;
        model.LoadModel(good, good);
        const std::wstring path = Write("bad.mdl", c.text);
        for (int which = 0; which < 2; ++which) {
            try {
                which ? model.LoadModel(good, path) : model.LoadModel(path, good);
                ADD_FAILURE() << c.why;
            } catch (const Dravik::CError& e) {
                EXPECT_STREQ(e.what(), kFormatText) << c.why;
            }
            // The trees loaded before stay.
            EXPECT_TRUE(model.Loaded());
        }
    }
    CDurationPrediction model;
    EXPECT_THROW(model.LoadModel(good, dir.File("missing.mdl")), Dravik::CError);
    EXPECT_FALSE(model.Loaded());
    model.LoadModel(good, good);
    model.UnloadModel();
    EXPECT_FALSE(model.Loaded());
}

TEST_F(DurationModelTest, AVoiceWithABadTreeDoesNotStartAndIsNotSwitchedTo) {
    CLogger logger(dir.File("log.txt"));
    logger.InitLogger();
    std::string dat;
    for (char c : std::string("_?aAbcdefgGhijkKlmnowpqrsStuvxyzZ")) dat += std::string(1, c) + " 100 10\n";
    for (const char* v : {"v1", "v2"}) {
        dir.Write(std::string(v) + "/Duration.dat", dat);
        dir.Write(std::string(v) + "/Duration1.mdl", Tree(std::string(v) == "v1" ? "0 0" : "1 0"));
        dir.Write(std::string(v) + "/Duration2.mdl", Tree("0 0"));
    }
    // Voice 2 takes its pitch trees from voice 1's folder, the first.
    for (int k = 0; k < 10; ++k)
        std::filesystem::copy_file(prosody_test::NeutralPitchTrees() / prosody_test::PitchTreeName(k),
                                   dir.Path() / "v1" / prosody_test::PitchTreeName(k));
    const std::vector<std::wstring> folders = {dir.Folder(), dir.Folder() + L"v1", dir.Folder() + L"v2"};
    CProcessDSP dsp(folders, &logger, 0, true);
    // Each line's phone and duration.
    auto lines = [&] {
        auto words = prosody_test::MakeWords({{L"با", "P", "ba"}});
        dsp.Process(words, 1);
        std::istringstream in(words[0]->GetFirstPhones());
        std::string out;
        for (std::string line; std::getline(in, line);) out += line.substr(0, line.find(' ', line.find(' ') + 1)) + ";";
        return out;
    };
    const std::string voice0 = "b 100;a 100;_ 400;";
    EXPECT_EQ(lines(), voice0);
    dsp.Reload(1, true);
    EXPECT_EQ(lines(), "b 110;a 100;_ 400;");

    dir.Write("v2/Duration2.mdl", Tree("0 0", 47, "r 3"));
    dsp.Reload(0, true);
    EXPECT_THROW(dsp.Reload(1, true), Dravik::CError);
    EXPECT_EQ(dsp.GetVoiceIndex(), 0);
    EXPECT_EQ(lines(), voice0);

    dir.Write("v1/Duration1.mdl", Tree("0 0", 46));
    try {
        CProcessDSP broken(folders, &logger, 0, true);
        ADD_FAILURE() << "a voice with a 45-feature tree started";
    } catch (const Dravik::CError& e) {
        EXPECT_STREQ(e.what(), kFormatText);
    }
    // Without predicted prosody the trees are not read.
    CProcessDSP plain(folders, &logger, 0, false);
    EXPECT_EQ(plain.DurationModel(), nullptr);
}

} // namespace
