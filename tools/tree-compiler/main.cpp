// tree-compiler: compiles a readable decision-tree source (see tree_source.h)
// into the ".mdl" file the library reads, through the library's own tree
// writer.
//
//   tree-compiler SOURCE OUT.mdl
//
// Exit status: 0 written, 1 the source is wrong or OUT cannot be written,
// 2 the command line is wrong.
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "dravik/shared/trees/tree_writer.h"
#include "tools/tree-compiler/tree_source.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: tree-compiler SOURCE OUT.mdl\n";
        return 2;
    }
    try {
        std::ifstream in(argv[1], std::ios::binary);
        if (!in) {
            std::cerr << "tree-compiler: cannot read " << argv[1] << "\n";
            return 1;
        }
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const prosody_models::CompiledTree tree = prosody_models::CompileTreeSource(text, argv[1]);
        WriteTreeFile(argv[2], *tree.features, tree.root.get());
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "tree-compiler: " << error.what() << "\n";
    } catch (...) {
        std::cerr << "tree-compiler: unexpected failure\n";
    }
    return 1;
}
