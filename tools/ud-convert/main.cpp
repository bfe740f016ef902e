// Converts the Persian Universal Dependencies treebanks into the tagged
// corpus that the part-of-speech model and the ezafe tree are trained on.
//   ud-convert -o data/pos/corpus.txt FILE.conllu...
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/ud-convert/corpus_builder.h"

namespace {

const char* const kUsage = "usage: ud-convert -o CORPUS FILE.conllu...\n"
                           "Writes one line per sentence: source TAB sent_id TAB word/tag ...; the source is the\n"
                           "file's name without \".conllu\".\n";

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("can not open " + path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& text) {
    const std::string temp = path + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) throw std::runtime_error("can not write " + temp);
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) throw std::runtime_error("can not write " + path);
}

int Run(int argc, char** argv) {
    std::string output;
    std::vector<UdCorpus::UdSource> sources;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "-h") || !std::strcmp(argv[i], "--help")) {
            std::cout << kUsage;
            return 0;
        }
        if (!std::strcmp(argv[i], "-o") && i + 1 < argc)
            output = argv[++i];
        else
            sources.push_back({std::filesystem::path(argv[i]).stem().string(), ReadFile(argv[i])});
    }
    if (output.empty() || sources.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    const UdCorpus::CorpusText corpus = UdCorpus::BuildCorpusText(sources);
    WriteFile(output, corpus.text);
    std::cerr << corpus.sentences << " sentences, " << corpus.words << " words, " << corpus.heldOut
              << " sentences held out\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "ud-convert: " << e.what() << "\n";
        return 1;
    }
}
