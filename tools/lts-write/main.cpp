// lts-write: stores a letter-to-sound model text in the scrambled form the
// library reads, or shows a stored model as text.
//
//   lts-write MODEL.txt -o lts.model
//   lts-write --decode lts.model
//
// Exit status: 0 done, 1 a file could not be read or written or the text
// cannot be stored, 2 the command line is wrong.
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "dravik/stages/correction/pronunciation/lts_model_format.h"
#include "tools/lts-write/lts_model_writer.h"

namespace {

int Usage() {
    std::cerr << "usage: lts-write MODEL.txt -o lts.model\n"
                 "       lts-write --decode lts.model\n";
    return 2;
}

bool ReadFile(const std::string& path, std::string& content) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

int Run(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--decode") {
        std::string stored;
        if (!ReadFile(argv[2], stored)) {
            std::cerr << "lts-write: cannot read " << argv[2] << "\n";
            return 1;
        }
        std::cout << LtsModelFormat::UnscrambleAll(stored);
        return 0;
    }
    if (argc != 4 || std::string(argv[2]) != "-o") return Usage();
    std::string text;
    if (!ReadFile(argv[1], text)) {
        std::cerr << "lts-write: cannot read " << argv[1] << "\n";
        return 1;
    }
    const std::string stored = ScrambleModelText(text);
    const std::string temporary = std::string(argv[3]) + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << stored;
        if (!out.flush()) {
            std::cerr << "lts-write: cannot write " << temporary << "\n";
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), argv[3]) != 0) {
        std::cerr << "lts-write: cannot write " << argv[3] << "\n";
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "lts-write: " << e.what() << "\n";
        return 1;
    }
}
