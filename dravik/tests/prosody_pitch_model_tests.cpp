// The pitch model as a voice loads and runs it: the trees it refuses, trees
// that answer absurd values, and a voice switch that fails.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "dravik/shared/error/error.h"
#include "dravik/shared/logger/logger.h"
#include "dravik/stages/prosody/driver/process_dsp.h"
#include "dravik/stages/prosody/pitch/f0_prediction.h"
#include "dravik/tests/prosody_test_voice.h"
#include "dravik/tests/prosody_test_words.h"
#include "platform/text/utf.h"
#include "testing/scratch_dir.h"

namespace {

using namespace nsDSP;
using prosody_test::PitchTree;
using prosody_test::PitchTreeName;

const char kFormatText[] = "Error(CDecisionTree::LoadTreeFromFile) : Incorrect file format";

class PitchModel : public ::testing::Test {
protected:
    void SetUp() override {
        logger.InitLogger();
        prosody_test::WriteTestVoice(dir.Path() / "v1");
        prosody_test::WriteTestVoice(dir.Path() / "v2");
    }
    std::array<std::wstring, CF0Prediction::kTreeCount> Paths(const char* voice) const {
        std::array<std::wstring, CF0Prediction::kTreeCount> paths;
        for (int k = 0; k < 10; ++k)
            paths[static_cast<size_t>(k)] = dir.File(std::string(voice) + "/" + PitchTreeName(k));
        return paths;
    }
    void Write(const std::string& file, const std::string& text) {
        std::ofstream(dir.Path() / file, std::ios::binary) << text;
    }
    // Every pitch value of the words' lines, in order.
    static std::vector<int> PitchValues(const CProcessText::WordList& words) {
        std::vector<int> values;
        for (const auto& w : words) {
            std::istringstream lines(w->GetFirstPhones());
            for (std::string line; std::getline(lines, line);) {
                std::istringstream fields(line);
                std::string name;
                int duration = 0, at = 0, hz = 0;
                fields >> name >> duration;
                while (fields >> at >> hz) values.push_back(hz);
            }
        }
        return values;
    }
    std::string Lines(CProcessDSP& dsp) {
        auto words = prosody_test::MakeWords({{L"کتاب", "Nc", "keta:b^"}, {L"خوب", "A", "xu^b"}});
        dsp.Process(words, 1);
        return words[0]->GetFirstPhones() + words[1]->GetFirstPhones();
    }

    kel::testing::ScratchDir dir {"pitch-model"};
    CLogger logger {dir.File("log.txt")};
    CProsodySettings settings;
};

TEST_F(PitchModel, TreesWithoutTheLayoutOfAllTenAreRefused) {
    std::string integersFirst = "86\nr";
    for (int slot = 1; slot <= 12; ++slot) integersFirst += " " + std::to_string(slot);
    integersFirst += "\ni";
    for (int slot = 13; slot <= 85; ++slot) integersFirst += " " + std::to_string(slot);
    const struct {
        const char* why;
        int file;
        std::string text;
    } cases[] = {
        {"a duration tree", 0, prosody_test::TreeFile("0 0", 47, "r")},
        {"85 slots", 4, prosody_test::TreeFile("0 0", 85, "r 74 75 76 77 78 79 80 81 82 83 84")},
        {"13 reals", 9, prosody_test::TreeFile("0 0", 86, "r 73 74 75 76 77 78 79 80 81 82 83 84 85")},
        {"the reals in other slots than F04's", 6, integersFirst + "\n0 0"},
    };
    CF0Prediction model(&logger, &settings);
    model.LoadModel(Paths("v1"));
    for (const auto& c : cases) {
        prosody_test::WriteTestVoice(dir.Path() / "v2");
        Write("v2/" + PitchTreeName(c.file), c.text);
        try {
            model.LoadModel(Paths("v2"));
            ADD_FAILURE() << c.why;
        } catch (const Dravik::CError& error) {
            EXPECT_STREQ(error.what(), kFormatText) << c.why;
        }
        EXPECT_TRUE(model.Loaded()) << c.why;
    }
    // All ten on the other layout are one model.
    for (int k = 0; k < 10; ++k) Write("v2/" + PitchTreeName(k), integersFirst + "\n" + (k == 0 ? "0.5 0" : "0 0"));
    model.LoadModel(Paths("v2"));
    model.UnloadModel();
    EXPECT_FALSE(model.Loaded());
}

TEST_F(PitchModel, AbsurdAnswersFinishAndAreClampedToTheVoice) {
    // Leaves far outside the sane ranges: each run ends and every pitch lies
    // within 120 Hz +- 2 x 25 Hz.
    const struct {
        const char* why;
        int a, b;
        const char* leaf;
    } cases[] = {
        {"span", 4, 9, "1e6 0"},                                       // F05, F10
        {"time", 1, 6, "1e9 0"},                                       // F02, F07
        {"negative time", 1, 6, "-1e9 0"}, {"slope", 3, 8, "1e300 0"}, // F04, F09
        {"value", 0, 5, "-1e300 0"},                                   // F01, F06
        {"shape", 2, 7, "50 0"},                                       // F03, F08
    };
    for (const auto& c : cases) {
        prosody_test::WriteTestVoice(dir.Path() / "v1");
        Write("v1/" + PitchTreeName(c.a), PitchTree(c.leaf));
        Write("v1/" + PitchTreeName(c.b), PitchTree(c.leaf));
        CProcessDSP dsp({dir.Folder(), dir.Folder() + L"v1"}, &logger, 0, true);
        auto words = prosody_test::MakeWords({{L"کتابدار", "N", "keta:bda:r^"},
                                              {L"رفتم", "V", "rafta^m"},
                                              {L"،", "[C]", "_"},
                                              {L"خواندی", "V", "xa:^ndi"},
                                              {L".", "[S]", "_"}});
        dsp.Process(words, 1);
        const std::vector<int> values = PitchValues(words);
        EXPECT_GT(values.size(), 20u) << c.why;
        for (int hz : values) {
            EXPECT_GE(hz, 70) << c.why;
            EXPECT_LE(hz, 170) << c.why;
        }
    }
}

TEST_F(PitchModel, AVoiceWhosePitchTreesCannotBeReadIsNotSwitchedTo) {
    CProcessDSP dsp({dir.Folder(), dir.Folder() + L"v1", dir.Folder() + L"v2"}, &logger, 0, true);
    const std::string voice0 = Lines(dsp);
    EXPECT_NE(voice0.find(" 15 "), std::string::npos) << voice0;

    Write("v2/F06.mdl", PitchTree("1.5 0"));
    dsp.Reload(1, true);
    const std::string voice1 = Lines(dsp);
    EXPECT_NE(voice1, voice0); // another phrase end
    dsp.Reload(0, true);
    EXPECT_EQ(Lines(dsp), voice0);

    Write("v2/F08.mdl", prosody_test::TreeFile("0 0", 47, "r"));
    try {
        dsp.Reload(1, true);
        ADD_FAILURE() << "no error";
    } catch (const Dravik::CError& error) {
        EXPECT_STREQ(error.what(), kFormatText);
    }
    EXPECT_EQ(dsp.GetVoiceIndex(), 0);
    EXPECT_EQ(Lines(dsp), voice0);
}

} // namespace
