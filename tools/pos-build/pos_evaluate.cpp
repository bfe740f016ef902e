// Prints how well the tagger picks the gold tags of the corpus's held-out
// sentences with the shipped lexicon and model, with and without the search.
//   pos-evaluate --settings build/lib/settings.xml --corpus data/pos/corpus.txt
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "platform/text/utf.h"
#include "tools/pos-build/held_out_evaluation.h"
#include "tools/ud-convert/held_out_split.h"

namespace {

void Print(const char* name, const PosBuild::Accuracy& a) {
    std::printf("%-14s %6zu words  %.2f %%   %6zu with two or more readings  %.2f %%\n", name, a.words,
                100.0 * a.Rate(), a.ambiguous, 100.0 * a.AmbiguousRate());
}

int Run(int argc, char** argv) {
    std::string settings, corpus;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--settings"))
            settings = argv[i + 1];
        else if (!std::strcmp(argv[i], "--corpus"))
            corpus = argv[i + 1];
    }
    if (settings.empty() || corpus.empty()) {
        std::cerr << "usage: pos-evaluate --settings SETTINGS.XML --corpus CORPUS\n";
        return 2;
    }
    std::ifstream in(corpus, std::ios::binary);
    if (!in) throw std::runtime_error("can not open " + corpus);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<UdCorpus::TaggedSentence> heldOut;
    for (UdCorpus::TaggedSentence& s : UdCorpus::ReadTaggedCorpus(text, corpus))
        if (HeldOutSplit::IsHeldOut(s.sentId)) heldOut.push_back(std::move(s));
    const PosBuild::Evaluation e = PosBuild::EvaluateTagger(kel::text::Utf8ToWide(settings), heldOut);
    std::printf("%zu held-out sentences, %zu words\n", heldOut.size(), e.goldWords);
    Print("search", e.search);
    Print("most probable", e.mostProbable);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "pos-evaluate: " << e.what() << "\n";
        return 1;
    }
}
