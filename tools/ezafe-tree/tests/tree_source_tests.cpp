#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "testing/scratch_dir.h"
#include "tools/ezafe-tree/analysis_folder.h"
#include "tools/ezafe-tree/tree_source.h"

namespace {

std::string Compiled(const std::string& source) {
    const std::string file = Cart::FormatTree(*EzafeTree::ParseTreeSource(source, "v1.tree"), 37);
    return file.substr(file.find('\n', file.find("\ni ") + 1) + 1); // the node lines
}

TEST(EzafeTreeSource, QuestionsLeavesAndCategoryLetters) {
    const char* source = "# comment\n"
                         "if E5 = A            # the next word\n"
                         "    -> 1\n"
                         "else\n"
                         "\n"
                         "    if E13 > 0\n"
                         "      if E36 < -1\n"
                         "         -> 0.5\n"
                         "      else\n"
                         "         -> 1\n"
                         "    else\n"
                         "        -> 0\n";
    // Breadth first: E5 is slot 6, category A code 12; E13 slot 14, E36 slot 37.
    EXPECT_EQ(Compiled(source), "6 4 12 0\n1 0\n14 2 0 0\n37 3 -1 0\n0 0\n0.5 0\n1 0");
    EXPECT_EQ(Compiled("-> 0"), "0 0");
}

TEST(EzafeTreeSource, NamesTheLineAtFault) {
    const std::pair<const char*, const char*> bad[] = {
        {"", "v1.tree: the tree has no nodes"},
        {"if E5 = N\n    -> 1\n", "v1.tree:1: the question has no \"else\" at its own indentation"},
        {"if E5 = N\n    -> 1\n  else\n    -> 0\n", "v1.tree:1: the question has no \"else\" at its own indentation"},
        {"if E5 = N\n-> 1\nelse\n-> 0\n", "v1.tree:2: a branch must be indented under its question"},
        {"if E37 = 1\n  -> 1\nelse\n  -> 0\n", "v1.tree:1: no feature \"E37\" (E0 to E36)"},
        {"if F5 = 1\n  -> 1\nelse\n  -> 0\n", "v1.tree:1: no feature \"F5\" (E0 to E36)"},
        {"if E5 >= 1\n  -> 1\nelse\n  -> 0\n", "v1.tree:1: the operator is \">\", \"<\" or \"=\", not \">=\""},
        {"if E5 = Q\n  -> 1\nelse\n  -> 0\n", "v1.tree:1: the value is not an integer or a category letter"},
        {"if E5 = 1\n  -> yes\nelse\n  -> 0\n", "v1.tree:2: a leaf's value is not a number"},
        {"-> 1\n-> 0\n", "v1.tree:2: a line after the end of the tree"},
        {"if E5 = 1\n\t-> 1\nelse\n\t-> 0\n", "v1.tree:2: indentation is made of blanks, not tabs"},
        {"if E5 = 1\n  -> 1\nelse\n", "v1.tree:3: a branch is missing after this line"},
    };
    for (const auto& [source, message] : bad) {
        try {
            EzafeTree::ParseTreeSource(source, "v1.tree");
            ADD_FAILURE() << source;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), message) << source;
        }
    }
}

TEST(EzafeAnalysisFolder, EmptiesOnlyAFolderItLaidOutItself) {
    kel::testing::ScratchDir dir("ezafe-folder");
    const std::filesystem::path runtime = dir.Path() / "runtime";
    dir.Write("runtime/settings.xml",
              "<settings><paths><a>charmap.bin</a><b>letters.xml</b><c>lexicon.dat</c><d>u.dict</d><e>p.mat</e>"
              "<f>a.mat</f><g>tokens.xml</g><h>ezafe.mdl</h><i>pos.model</i><j>lts.model</j><k>v/1</k><l>v/2</l>"
              "</paths></settings>");
    dir.Write("runtime/ezafe.mdl", "the shipped tree");
    dir.Write("runtime/lexicon.dat", "lexicon");
    dir.Write("mine/keep.txt", "not a work folder");

    EXPECT_THROW(EzafeTree::CAnalysisFolder(runtime / "settings.xml", dir.Path() / "mine", "tree"), std::runtime_error);
    EXPECT_EQ(dir.Read("mine/keep.txt"), "not a work folder");

    const std::filesystem::path work = dir.Path() / "work";
    for (const char* tree : {"first tree", "second tree"}) {
        const EzafeTree::CAnalysisFolder folder(runtime / "settings.xml", work, tree);
        EXPECT_EQ(dir.Read("work/ezafe.mdl"), tree);
        EXPECT_TRUE(std::filesystem::is_symlink(work / "lexicon.dat"));
        EXPECT_EQ(dir.Read("work/lexicon.dat"), "lexicon");
    }
    EXPECT_EQ(dir.Read("runtime/ezafe.mdl"), "the shipped tree");
}

} // namespace
