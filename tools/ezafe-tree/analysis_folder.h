#pragma once
// A folder that reads as the runtime folder but holds an ezafe tree of its
// own: every file of the runtime folder is linked into it, except the ezafe
// tree, which is written there. The library loaded from its settings
// document runs the tree under test, and a tree can be trained or judged
// before the runtime folder has one. The per-user and temporary folders are
// pointed into it too while it lives, so no user's dictionary changes a
// result and no log outside it grows.
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace EzafeTree {

class CAnalysisFolder {
public:
    // runtimeSettings: the settings document of the runtime folder. Throws
    // std::runtime_error when the folder cannot be laid out.
    CAnalysisFolder(const std::filesystem::path& runtimeSettings, const std::filesystem::path& work,
                    const std::string& treeText);

    ~CAnalysisFolder();
    CAnalysisFolder(const CAnalysisFolder&) = delete;
    CAnalysisFolder& operator=(const CAnalysisFolder&) = delete;

    std::wstring SettingsPath() const;

private:
    void Point(const char* variable, const std::filesystem::path& folder);

    std::filesystem::path work_;
    std::string settingsName_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The name the runtime settings give the ezafe tree (item 7).
std::string EzafeTreeName(const std::filesystem::path& runtimeSettings);

// A tree that never gives the ezafe: the rules alone decide.
std::string RulesOnlyTree();

} // namespace EzafeTree
