#include "tools/ezafe-tree/analysis_folder.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "dravik/shared/settings/settings.h"
#include "platform/text/utf.h"

namespace EzafeTree {

namespace fs = std::filesystem;

namespace {
const char kMarker[] = ".ezafe-tree-work";
}

std::string EzafeTreeName(const fs::path& runtimeSettings) {
    Dravik::CSettings settings;
    settings.Load(kel::text::Utf8ToWide(runtimeSettings.string()));
    const std::wstring& path = settings.ezafeTreePath;
    const std::string name = kel::text::WideToUtf8(path.substr(settings.folder.size()));
    // The tree is written into the folder itself, never through a linked subfolder.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        throw std::runtime_error("the ezafe tree must be a file of the settings folder, not \"" + name + "\"");
    return name;
}

std::string RulesOnlyTree() {
    std::string tree = "38\nr\ni";
    for (int i = 1; i <= 37; ++i) tree += " " + std::to_string(i);
    return tree + "\n0 0";
}

CAnalysisFolder::CAnalysisFolder(const fs::path& runtimeSettings, const fs::path& work, const std::string& treeText)
    : work_(fs::absolute(work)), settingsName_(runtimeSettings.filename().string()) {
    const std::string treeName = EzafeTreeName(runtimeSettings);
    const fs::path runtime = fs::absolute(runtimeSettings).parent_path();
    std::error_code ec;
    // Only a folder laid out here before is ever emptied.
    if (fs::exists(work_, ec) && !fs::is_empty(work_, ec) && !fs::exists(work_ / kMarker, ec))
        throw std::runtime_error(work_.string() + " is not empty and is no work folder of ezafe-tree");
    fs::remove_all(work_, ec);
    fs::create_directories(work_ / "user", ec);
    std::ofstream(work_ / kMarker) << "a work folder of ezafe-tree\n";
    if (ec) throw std::runtime_error("cannot create " + work_.string() + ": " + ec.message());
    for (const fs::directory_entry& entry : fs::directory_iterator(runtime)) {
        const std::string name = entry.path().filename().string();
        if (name == treeName || name == kMarker) continue;
        fs::create_symlink(entry.path(), work_ / name, ec);
        if (ec) throw std::runtime_error("cannot link " + name + " into " + work_.string() + ": " + ec.message());
    }
    std::ofstream tree(work_ / treeName, std::ios::binary | std::ios::trunc);
    tree << treeText;
    tree.close();
    if (!tree) throw std::runtime_error("cannot write " + (work_ / treeName).string());
    Point("KELMORO_USER_DIR", work_ / "user");
    Point("TMPDIR", work_);
}

CAnalysisFolder::~CAnalysisFolder() {
    for (const auto& [name, value] : saved_) {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
}

void CAnalysisFolder::Point(const char* variable, const fs::path& folder) {
    const char* value = std::getenv(variable);
    saved_.emplace_back(variable, value ? std::optional<std::string>(value) : std::nullopt);
    setenv(variable, folder.c_str(), 1);
}

std::wstring CAnalysisFolder::SettingsPath() const { return kel::text::Utf8ToWide((work_ / settingsName_).string()); }

} // namespace EzafeTree
