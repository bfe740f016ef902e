// charmap-compiler SOURCE OUTPUT: compiles the readable character map into
// the binary file the library loads. The output is replaced only when the
// whole source is sound.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/charmap-compiler/charmap_source.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: charmap-compiler SOURCE OUTPUT\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "charmap-compiler: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::stringstream source;
    source << in.rdbuf();
    std::string bytes;
    try {
        bytes = charmap::Encode(charmap::ParseSource(source.str()));
    } catch (const charmap::SourceError& e) {
        std::cerr << argv[1] << ": " << e.what() << "\n";
        return 1;
    }
    const std::filesystem::path output = argv[2];
    const std::filesystem::path temporary = output.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            std::cerr << "charmap-compiler: cannot write " << temporary << "\n";
            return 1;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, output, ec);
    if (ec) {
        std::cerr << "charmap-compiler: cannot write " << output << ": " << ec.message() << "\n";
        return 1;
    }
    return 0;
}
