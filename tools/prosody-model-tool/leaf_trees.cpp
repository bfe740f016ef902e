#include "tools/prosody-model-tool/leaf_trees.h"

#include <filesystem>

#include "dravik/shared/trees/tree_writer.h"
#include "tools/prosody-model-tool/model_set.h"
#include "tools/tree-compiler/tree_source.h"

namespace prosody_models {

void WriteLeafTree(const std::string& path, const ModelLayout& layout, double value) {
    const CNode leaf(nullptr, value);
    WriteTreeFile(path, *MakeCollection(layout), &leaf);
}

void WriteNeutralPitchTrees(const std::string& folder) {
    for (const TreeFile& file : TreeFiles())
        if (file.layout == &ModelLayout::Pitch())
            WriteLeafTree((std::filesystem::path(folder) / file.name).string(), *file.layout, file.neutral);
}

} // namespace prosody_models
