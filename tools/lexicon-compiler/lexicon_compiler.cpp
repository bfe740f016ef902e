// Compiles the readable lexicon and matrix sources into the binary files the
// library reads.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "tools/lexicon-compiler/lexicon_compile_error.h"
#include "tools/lexicon-compiler/lexicon_sources.h"

namespace {

const char* const kUsage = "usage:\n"
                           "  lexicon-compiler lexicon --main FILE [--colloquial FILE] [--arabic FILE] --xml FILE\n"
                           "                           [--replacements FILE] -o LEXICON\n"
                           "  lexicon-compiler matrix SOURCE -o MATRIX\n"
                           "Sources are UTF-8 text; see lexicon_sources.h for their lines.\n";

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw LexiconCompileError("can not open " + path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::string temp = path + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) throw LexiconCompileError("can not write " + temp);
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) throw LexiconCompileError("can not write " + path);
}

int Run(int argc, char** argv) {
    if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
        std::cout << kUsage;
        return argc < 2 ? 2 : 0;
    }
    std::string mode = argv[1];
    std::string out, source;
    std::string inputs[5];
    const char* options[5] = {"--main", "--colloquial", "--arabic", "--xml", "--replacements"};
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        bool known = false;
        if (i + 1 < argc && arg == "-o") {
            out = argv[++i];
            known = true;
        }
        for (int k = 0; k < 5 && !known; ++k) {
            if (arg == options[k] && i + 1 < argc) {
                inputs[k] = argv[++i];
                known = true;
            }
        }
        if (!known && mode == "matrix" && source.empty() && arg[0] != '-') {
            source = arg;
            known = true;
        }
        if (!known) throw LexiconCompileError("unknown argument " + arg + "\n" + kUsage);
    }
    if (out.empty()) throw LexiconCompileError(std::string("no output file (-o)\n") + kUsage);

    if (mode == "matrix") {
        if (source.empty()) throw LexiconCompileError(std::string("no matrix source\n") + kUsage);
        WriteFile(out, ReadMatrixSource(ReadFile(source), source).Build());
        return 0;
    }
    if (mode != "lexicon") throw LexiconCompileError("unknown mode " + mode + "\n" + kUsage);
    if (inputs[0].empty() || inputs[3].empty())
        throw LexiconCompileError(std::string("--main and --xml are needed\n") + kUsage);
    CLexiconFileWriter writer;
    for (int k = 0; k < 3; ++k)
        if (!inputs[k].empty())
            ReadRecordSource(ReadFile(inputs[k]), inputs[k], static_cast<LexiconFormat::Section>(k), writer);
    writer.SetXmlPart(ReadFile(inputs[3]));
    if (!inputs[4].empty()) ReadReplacementSource(ReadFile(inputs[4]), inputs[4], writer);
    WriteFile(out, writer.Build());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "lexicon-compiler: " << e.what() << "\n";
    }
    return 1;
}
