// word-frequency: counts the written words of CoNLL-U treebank files.
//
//   word-frequency [--held-out] [--sentences] FILE.conllu...
//
// Prints "word <TAB> count" for every word of Arabic-script letters in the
// training sentences (the held-out ones left out), most frequent first, ties
// in byte order. Words split into parts by the treebank are counted as the
// text writes them; Arabic kaf and yeh count as the Persian letters.
//   --held-out   count the held-out sentences instead
//   --sentences  print "sent_id <TAB> text" of the chosen sentences instead
// Exit status: 0 done, 1 a file could not be read, 2 the command line is wrong.
#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tools/word-frequency/surface_words.h"

namespace {

int Usage() {
    std::cerr << "usage: word-frequency [--held-out] [--sentences] FILE.conllu...\n"
                 "  Counts the letter words of the training sentences (or, with --held-out, of\n"
                 "  the held-out ones); --sentences prints the sentences instead.\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    bool heldOut = false;
    bool sentences = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--held-out") heldOut = true;
        else if (a == "--sentences") sentences = true;
        else if (a == "--help" || a == "-h" || (a.size() > 1 && a[0] == '-')) return Usage();
        else files.push_back(a);
    }
    if (files.empty()) return Usage();

    std::map<std::string, long> counts;
    for (const std::string& path : files) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::cerr << "word-frequency: cannot read " << path << "\n";
            return 1;
        }
        std::stringstream text;
        text << in.rdbuf();
        std::vector<WordFrequency::SurfaceSentence> read;
        try {
            read = WordFrequency::ReadSurfaceSentences(text.str(), path);
        } catch (const std::exception& e) {
            std::cerr << "word-frequency: " << e.what() << "\n";
            return 1;
        }
        for (const auto& s : read) {
            if (WordFrequency::IsHeldOut(s.sentId) != heldOut) continue;
            if (sentences) {
                std::cout << s.sentId << '\t' << s.text << '\n';
                continue;
            }
            for (const std::string& w : s.words)
                if (WordFrequency::IsLetterWord(w)) ++counts[WordFrequency::PersianLetters(w)];
        }
    }
    if (sentences) return std::cout.good() ? 0 : 1;

    std::vector<std::pair<std::string, long>> sorted(counts.begin(), counts.end());
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    for (const auto& [word, count] : sorted) std::cout << word << '\t' << count << '\n';
    return std::cout.good() ? 0 : 1;
}
