// Builds the part-of-speech model from the tagged corpus's training
// sentences (never the held-out ones) and the hand-written extra sentences.
//   pos-build --corpus data/pos/corpus.txt [--extra data/pos/extra.txt] -o pos.model
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/pos-build/pos_model_writer.h"
#include "tools/pos-build/pos_training.h"
#include "tools/ud-convert/held_out_split.h"

namespace {

const char* const kUsage = "usage: pos-build --corpus CORPUS [--extra SENTENCES] -o MODEL\n";

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("can not open " + path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int Run(int argc, char** argv) {
    std::string corpus, extra, output;
    for (int i = 1; i < argc; ++i) {
        const bool value = i + 1 < argc;
        if (!std::strcmp(argv[i], "--corpus") && value)
            corpus = argv[++i];
        else if (!std::strcmp(argv[i], "--extra") && value)
            extra = argv[++i];
        else if (!std::strcmp(argv[i], "-o") && value)
            output = argv[++i];
        else {
            std::cerr << kUsage;
            return 2;
        }
    }
    if (corpus.empty() || output.empty()) {
        std::cerr << kUsage;
        return 2;
    }
    std::vector<UdCorpus::TaggedSentence> training;
    for (UdCorpus::TaggedSentence& s : UdCorpus::ReadTaggedCorpus(ReadFile(corpus), corpus))
        if (!HeldOutSplit::IsHeldOut(s.sentId)) training.push_back(std::move(s));
    if (!extra.empty())
        for (UdCorpus::TaggedSentence& s : UdCorpus::ReadTaggedCorpus(ReadFile(extra), extra))
            training.push_back(std::move(s));
    const std::string text = PosBuild::FormatPosModel(PosBuild::TablesOf(PosBuild::EstimatePosModel(training)));
    const std::string temp = output + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) throw std::runtime_error("can not write " + temp);
    }
    if (std::rename(temp.c_str(), output.c_str()) != 0) throw std::runtime_error("can not write " + output);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "pos-build: " << e.what() << "\n";
        return 1;
    }
}
