// prosody-model-tool as the build and a model maker use it: the feature dump
// against a table worked out by hand, the check on the shipped voices and on
// folders broken one way each, and the neutral trees.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "dravik/shared/trees/decision_tree.h"
#include "testing/program_run.h"
#include "testing/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using kel::testing::ProgramRun;

const std::string kTool = PROSODY_MODEL_TOOL;

// Mean and deviation of each phone, in phone-table order.
const char kDurations[] =
    "_ 100 10\n? 55 15\na 85 25\nA 115 30\nb 60 15\nc 95 20\nd 55 15\ne 80 25\nf 85 15\ng 60 15\nG 60 15\n"
    "h 60 15\ni 95 25\nj 80 20\nk 70 15\nK 70 15\nl 55 15\nm 65 20\nn 60 20\no 90 25\nw 130 30\np 75 15\n"
    "q 65 20\nr 45 15\ns 90 15\nS 100 15\nt 65 15\nu 110 30\nv 60 15\nx 90 15\ny 60 15\nz 80 20\nZ 85 20\n";

std::string GlobalDat(const std::string& without = "") {
    const char* keys[] = {"break1_interword=60",
                          "break2_intersentence=250",
                          "break3_endofsentence=400",
                          "breakrate=1.0",
                          "speechrate=1.0",
                          "duration_std_compression_ratio=1.0",
                          "f0mean=120",
                          "f0std=20",
                          "intensitymean=250",
                          "intensitystd=180",
                          "f0std_compression_ratio=1.0",
                          "intensity_mean_compression_ratio=1.0",
                          "intensity_std_compression_ratio=1.0"};
    std::string text = "[general]\r\n";
    for (const char* key : keys)
        if (without.empty() || std::string(key).rfind(without + "=", 0) != 0) text += std::string(key) + "\r\n";
    return text;
}

class ProsodyModelTool : public ::testing::Test {
protected:
    ProgramRun Tool(std::vector<std::string> args) {
        return kel::testing::RunProgram(kTool, std::move(args), dir.Path());
    }

    // A sound model folder: the tables above, neutral trees from the tool.
    std::string SoundFolder(const std::string& name) {
        const fs::path folder = dir.Path() / name;
        dir.Write(name + "/Duration.dat", kDurations);
        dir.Write(name + "/Global.dat", GlobalDat());
        for (const char* tree : {"Duration1.mdl", "Duration2.mdl"})
            EXPECT_EQ(Tool({"leaf", "duration", "0", (folder / tree).string()}).status, 0);
        EXPECT_EQ(Tool({"leaf", "pitch-set", folder.string()}).status, 0);
        return folder.string();
    }

    kel::testing::ScratchDir dir {"prosody-model-tool"};
};

// The lines of text that are no comment, and the column header.
std::vector<std::string> Rows(const std::string& text) {
    std::vector<std::string> rows;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("#", 0) != 0 || line.rfind("# sentence\t", 0) == 0) rows.push_back(line);
    return rows;
}

TEST_F(ProsodyModelTool, DumpPrintsTheFeaturesWorkedOutByHand) {
    const std::string folder = SoundFolder("neutral");
    const ProgramRun check = Tool({"check", folder});
    EXPECT_EQ(check.status, 0) << check.err;
    EXPECT_EQ(check.out, folder + ": sound\n");

    const ProgramRun dump = Tool({"dump", "--words", std::string(TESTS_DIR) + "/golden_words.tsv", "--models", folder});
    ASSERT_EQ(dump.status, 0) << dump.err;
    const std::vector<std::string> expected = Rows(
        kel::testing::Slurp(std::string(TESTS_DIR) + "/golden_features.tsv"));
    const std::vector<std::string> got = Rows(dump.out);
    ASSERT_EQ(got.size(), expected.size()) << dump.out;
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(got[i], expected[i]) << "row " << i;
}

TEST_F(ProsodyModelTool, DumpPrintsThePitchFeaturesWorkedOutByHand) {
    // The library's own golden question: consonants 60 ms, vowels 100 ms,
    // pitch 120 Hz +- 25 Hz, the neutral trees.
    const fs::path golden = fs::path(KELMORO_SOURCE_DIR) / "dravik/tests/fixture/pitch-golden";
    const fs::path folder = SoundFolder("golden");
    std::string table;
    for (char c : std::string("_?aAbcdefgGhijkKlmnowpqrsStuvxyzZ"))
        table += std::string(1, c) + (std::string("aAeiouw").find(c) == std::string::npos ? " 60 10\n" : " 100 10\n");
    dir.Write("golden/Duration.dat", table);
    std::string global = GlobalDat("f0std");
    dir.Write("golden/Global.dat", global + "f0std=25\r\n");

    const ProgramRun dump = Tool(
        {"dump", "--pitch", "--words", (golden / "words.tsv").string(), "--models", folder.string()});
    ASSERT_EQ(dump.status, 0) << dump.err;
    std::map<int, std::vector<std::string>> printed;
    std::istringstream rows(dump.out);
    for (std::string row; std::getline(rows, row);) {
        if (row.empty() || row[0] == '#') continue;
        std::vector<std::string> cells;
        std::istringstream in(row);
        for (std::string cell; std::getline(in, cell, '\t');) cells.push_back(cell);
        ASSERT_EQ(cells.size(), 11u + 73 + 12) << row;
        // target, word and syllable, then the 85 features.
        std::vector<std::string> kept {cells[1], cells[2], cells[4]};
        kept.insert(kept.end(), cells.begin() + 11, cells.end());
        printed[std::stoi(cells[1])] = kept;
    }
    std::istringstream expected(kel::testing::Slurp(golden / "vectors.tsv"));
    size_t compared = 0;
    for (std::string line; std::getline(expected, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> want;
        std::istringstream in(line);
        for (std::string t; in >> t;)
            if (t != "|") want.push_back(t);
        const int target = std::stoi(want[0]);
        ASSERT_TRUE(printed.count(target)) << "target " << target;
        const std::vector<std::string>& got = printed[target];
        for (size_t k = 0; k < want.size(); ++k)
            EXPECT_NEAR(std::stod(got[k]), std::stod(want[k]), 1e-3) << "target " << target << " column " << k;
        ++compared;
    }
    EXPECT_EQ(compared, 10u);
    EXPECT_EQ(printed.size(), compared);
}

TEST_F(ProsodyModelTool, TheShippedDiphoneVoicesAreSound) {
    for (const char* voice : {"dalo", "feru"}) {
        const std::string folder = std::string(KELMORO_RUNTIME_DIR) + "/voices/" + voice;
        const ProgramRun check = Tool({"check", folder});
        EXPECT_EQ(check.status, 0) << check.err;
        EXPECT_TRUE(check.err.empty()) << check.err;
    }
}

TEST_F(ProsodyModelTool, CheckNamesWhatIsWrongWithABrokenFolder) {
    const std::string reals = "r 1 2 3 4 5 6 7 8 9 10 11 12";
    std::string integers = "i";
    for (int i = 13; i < 86; ++i) integers += " " + std::to_string(i);
    const struct {
        const char* name;
        std::function<void(const fs::path&)> damage;
        const char* fault;
    } cases[] = {
        {"trailing line feed",
         [&](const fs::path& f) { std::ofstream(f / "Duration1.mdl", std::ios::app | std::ios::binary) << "\n"; },
         "Duration1.mdl: a line feed follows the last node"},
        {"wrong slot count",
         [&](const fs::path& f) {
             Tool({"leaf", "pitch", "0", (f / "Duration2.mdl").string()});
         },
         "Duration2.mdl: 86 slots with 73 integer and 12 real features; a duration tree has 47 slots with 46 "
         "integer and 0 real"},
        {"missing Global.dat key",
         [&](const fs::path& f) { std::ofstream(f / "Global.dat", std::ios::binary) << GlobalDat("f0std"); },
         "Global.dat: [general] has no f0std"},
        {"Duration.dat rows out of order",
         [&](const fs::path& f) {
             std::string rows = kDurations;
             rows.replace(rows.find("a 85 25\nA 115 30"), 16, "A 115 30\na 85 25");
             std::ofstream(f / "Duration.dat", std::ios::binary) << rows;
         },
         "Duration.dat: Error(CDurationPrediction::LoadModel): Data File corrupted."},
        {"missing tree", [&](const fs::path& f) { fs::remove(f / "F07.mdl"); }, "F07.mdl: missing"},
        {"leaf out of range",
         [&](const fs::path& f) {
             Tool({"leaf", "duration", "9", (f / "Duration2.mdl").string()});
         },
         "Duration2.mdl: a leaf of 9 lies outside -5 ... 5 (vowel z-score)"},
        {"pitch span out of range",
         [&](const fs::path& f) {
             Tool({"leaf", "pitch", "3", (f / "F05.mdl").string()});
         },
         "F05.mdl: a leaf of 3 lies outside 0 ... 2 (accent span as a share of the syllable)"},
        {"pitch time out of range",
         [&](const fs::path& f) {
             Tool({"leaf", "pitch", "450", (f / "F07.mdl").string()});
         },
         "F07.mdl: a leaf of 450 lies outside 0 ... 400 (phrase-end time in ms after the syllable's start)"},
        {"pitch value out of range",
         [&](const fs::path& f) {
             Tool({"leaf", "pitch", "-3.5", (f / "F01.mdl").string()});
         },
         "F01.mdl: a leaf of -3.5 lies outside -3 ... 3 (accent pitch z-score)"},
        {"pitch tree of the duration layout",
         [&](const fs::path& f) {
             Tool({"leaf", "duration", "0", (f / "F09.mdl").string()});
         },
         "F09.mdl: 47 slots with 46 integer and 0 real features; a pitch tree has 86 slots with 73 integer and 12 "
         "real"},
        {"pitch trees on two layouts",
         [&](const fs::path& f) {
             std::ofstream(f / "F03.mdl", std::ios::binary) << "86\n" + reals + "\n" + integers + "\n0 0";
         },
         "F03.mdl: its real features sit in other slots than F01.mdl's"},
        {"unreadable tree",
         [&](const fs::path& f) { std::ofstream(f / "Duration1.mdl", std::ios::binary) << "47\nr\ni 1 2\n0 0"; },
         "Duration1.mdl: Error(CDecisionTree::LoadTreeFromFile) : Incorrect file format"},
        {"question without answers",
         [&](const fs::path& f) {
             std::string tree = "47\nr\ni";
             for (int i = 1; i < 47; ++i) tree += " " + std::to_string(i);
             std::ofstream(f / "Duration1.mdl", std::ios::binary) << tree + "\n34 4 3 0";
         },
         "Duration1.mdl: line 4: the question on feature 34 lacks a child"},
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string folder = SoundFolder("broken" + std::to_string(n++));
        c.damage(folder);
        const ProgramRun check = Tool({"check", folder});
        EXPECT_EQ(check.status, 1) << c.name;
        EXPECT_NE(check.err.find(folder + "/" + c.fault), std::string::npos) << c.name << ":\n" << check.err;
        EXPECT_TRUE(check.out.empty()) << c.name;
    }
    EXPECT_EQ(Tool({"check", (dir.Path() / "nowhere").string()}).status, 1);
}

TEST_F(ProsodyModelTool, LeafTreesReadBackAndTheCommandLineIsChecked) {
    const std::string path = (dir.Path() / "leaf.mdl").string();
    ASSERT_EQ(Tool({"leaf", "duration", "-0.25", path}).status, 0);
    const std::string bytes = kel::testing::Slurp(path);
    EXPECT_NE(bytes.back(), '\n');
    CDecisionTree tree;
    tree.LoadTreeFromFile(path);
    ASSERT_NE(tree.GetFeatureCollection(), nullptr);
    EXPECT_EQ(tree.GetFeatureCollection()->Count(), 47);
    CFeatureCollection values(*tree.GetFeatureCollection());
    std::vector<int32_t> features(46, 3);
    values.LoadValuesFromArraies(nullptr, 0, features.data(), 46);
    EXPECT_EQ(tree.Predict(&values), -0.25);

    for (std::vector<std::string> wrong : std::vector<std::vector<std::string>> {{},
                                                                                 {"nonsense"},
                                                                                 {"leaf", "durations", "0", path},
                                                                                 {"leaf", "duration", "x", path},
                                                                                 {"check"},
                                                                                 {"dump", "--words", path},
                                                                                 {"dump", "--voice", "7"}}) {
        EXPECT_EQ(Tool(wrong).status, 2) << (wrong.empty() ? "" : wrong[0]);
    }
}

} // namespace
