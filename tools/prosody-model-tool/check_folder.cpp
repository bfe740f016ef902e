#include "tools/prosody-model-tool/check_folder.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "dravik/shared/trees/decision_tree.h"
#include "dravik/shared/trees/tree_report.h"
#include "dravik/stages/prosody/duration/duration_statistics.h"
#include "dravik/stages/prosody/settings/ini.h"
#include "platform/text/numbers.h"
#include "platform/text/utf.h"
#include "tools/prosody-model-tool/model_set.h"

namespace prosody_models {
namespace {

const wchar_t* const kGlobalKeys[] = {
    L"break1_interword",
    L"break2_intersentence",
    L"break3_endofsentence",
    L"breakrate",
    L"speechrate",
    L"duration_std_compression_ratio",
    L"f0mean",
    L"f0std",
    L"intensitymean",
    L"intensitystd",
    L"f0std_compression_ratio",
    L"intensity_mean_compression_ratio",
    L"intensity_std_compression_ratio",
};

std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Number(double value) { return kel::text::FormatDouble(value); }

void CheckLeaves(const CDecisionTree& tree, const TreeFile& file, const std::string& where,
                 std::vector<std::string>& faults) {
    std::vector<const CNode*> pending {tree.Root()};
    while (!pending.empty()) {
        const CNode* node = pending.back();
        pending.pop_back();
        if (!node) continue;
        if (!node->IsLeaf()) {
            pending.push_back(node->Yes());
            pending.push_back(node->No());
        } else if (node->Value() < file.lowest || node->Value() > file.highest) {
            faults.push_back(where + "a leaf of " + Number(node->Value()) + " lies outside " + Number(file.lowest) +
                             " ... " + Number(file.highest) + " (" + std::string(file.answer) + ")");
        }
    }
}

// The tree's real slots, for comparing the pitch trees' layouts; empty when
// it could not be read.
std::vector<int32_t> CheckTree(const std::filesystem::path& folder, const TreeFile& file,
                               std::vector<std::string>& faults) {
    const std::filesystem::path path = folder / file.name;
    const std::string where = path.string() + ": ";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        faults.push_back(where + "missing");
        return {};
    }
    const std::string bytes = Read(path);
    if (!bytes.empty() && bytes.back() == '\n') faults.push_back(where + "a line feed follows the last node");
    CDecisionTree tree;
    try {
        tree.LoadTreeFromFile(path.string());
    } catch (const std::exception& error) {
        faults.push_back(where + error.what());
        return {};
    }
    const TreeReport report = DescribeTree(tree);
    const ModelLayout& layout = *file.layout;
    if (report.count != layout.SlotCount() ||
        static_cast<int32_t>(report.integerFeatures.size()) != layout.IntegerCount() ||
        static_cast<int32_t>(report.realFeatures.size()) != layout.RealCount()) {
        faults.push_back(
            where + std::to_string(report.count) + " slots with " + std::to_string(report.integerFeatures.size()) +
            " integer and " + std::to_string(report.realFeatures.size()) + " real features; a " +
            std::string(layout.Name()) + " tree has " + std::to_string(layout.SlotCount()) + " slots with " +
            std::to_string(layout.IntegerCount()) + " integer and " + std::to_string(layout.RealCount()) + " real");
    }
    for (const std::string& problem : report.problems) faults.push_back(where + problem);
    CheckLeaves(tree, file, where, faults);
    return report.realFeatures;
}

void CheckDurations(const std::filesystem::path& folder, std::vector<std::string>& faults) {
    const std::filesystem::path path = folder / "Duration.dat";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        faults.push_back(path.string() + ": missing");
        return;
    }
    nsDSP::PhoneStatisticsTable statistics;
    try {
        nsDSP::ReadDurationStatistics(kel::text::Utf8ToWide(path.string()), statistics);
    } catch (const std::exception& error) {
        faults.push_back(path.string() + ": " + error.what() + " (33 rows \"code mean deviation\" in the order " +
                         "_ ? a A b c d e f g G h i j k K l m n o w p q r s S t u v x y z Z)");
    }
}

void CheckGlobal(const std::filesystem::path& folder, std::vector<std::string>& faults) {
    const std::filesystem::path path = folder / "Global.dat";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        faults.push_back(path.string() + ": missing");
        return;
    }
    const nsDSP::CIni ini(kel::text::Utf8ToWide(path.string()));
    for (const wchar_t* key : kGlobalKeys) {
        const std::string name = kel::text::WideToUtf8(key);
        if (ini.ReadText(key).empty()) {
            faults.push_back(path.string() + ": [general] has no " + name);
            continue;
        }
        const double value = ini.ReadReal(std::numeric_limits<double>::quiet_NaN(), key);
        if (!std::isfinite(value) || value < 0.0)
            faults.push_back(path.string() + ": " + name + " is not a number of 0 or more");
    }
}

} // namespace

std::vector<std::string> CheckFolder(const std::string& folderText) {
    const std::filesystem::path folder(folderText);
    std::vector<std::string> faults;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return {folderText + ": no such folder"};

    std::vector<int32_t> pitchLayout;
    std::string pitchLayoutFile;
    for (const TreeFile& file : TreeFiles()) {
        const std::vector<int32_t> reals = CheckTree(folder, file, faults);
        if (file.layout != &ModelLayout::Pitch() || reals.empty()) continue;
        // The pitch model fills every tree from the collection of one of them.
        if (pitchLayoutFile.empty()) {
            pitchLayout = reals;
            pitchLayoutFile = std::string(file.name);
        } else if (reals != pitchLayout) {
            faults.push_back((folder / file.name).string() + ": its real features sit in other slots than " +
                             pitchLayoutFile + "'s");
        }
    }
    CheckDurations(folder, faults);
    CheckGlobal(folder, faults);
    return faults;
}

} // namespace prosody_models
