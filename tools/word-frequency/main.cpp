// word-frequency: counts the written words of CoNLL-U treebank files.
//
//   word-frequency [--held-out] [--tags] [--sentences] FILE.conllu...
//
// Prints "word <TAB> count" for every word of Arabic-script letters in the
// training sentences (the held-out ones left out), most frequent first, ties
// in byte order. Words split into parts by the treebank are counted as the
// text writes them; Arabic kaf and yeh count as the Persian letters.
//   --held-out   count the held-out sentences instead
//   --tags       add a third field: the word's parts of speech (UPOS, of the
//                first part of a split word) with their counts, "NOUN 5,ADJ 2"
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
    std::cerr << "usage: word-frequency [--held-out] [--tags] [--sentences] FILE.conllu...\n"
                 "  Counts the letter words of the training sentences (or, with --held-out, of\n"
                 "  the held-out ones); --tags adds their parts of speech, --sentences prints\n"
                 "  the sentences instead.\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    bool heldOut = false;
    bool sentences = false;
    bool tags = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--held-out")
            heldOut = true;
        else if (a == "--sentences")
            sentences = true;
        else if (a == "--tags")
            tags = true;
        else if (a == "--help" || a == "-h" || (a.size() > 1 && a[0] == '-'))
            return Usage();
        else
            files.push_back(a);
    }
    if (files.empty()) return Usage();

    std::map<std::string, long> counts;
    std::map<std::string, std::map<std::string, long>> tagCounts;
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
            for (size_t i = 0; i < s.words.size(); ++i) {
                if (!WordFrequency::IsLetterWord(s.words[i])) continue;
                const std::string word = WordFrequency::PersianLetters(s.words[i]);
                ++counts[word];
                ++tagCounts[word][s.tags[i]];
            }
        }
    }
    if (sentences) return std::cout.good() ? 0 : 1;

    std::vector<std::pair<std::string, long>> sorted(counts.begin(), counts.end());
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    for (const auto& [word, count] : sorted) {
        std::cout << word << '\t' << count;
        if (tags) {
            std::vector<std::pair<std::string, long>> byCount(tagCounts[word].begin(), tagCounts[word].end());
            std::stable_sort(byCount.begin(), byCount.end(),
                             [](const auto& a, const auto& b) { return a.second > b.second; });
            for (size_t i = 0; i < byCount.size(); ++i)
                std::cout << (i ? "," : "\t") << byCount[i].first << ' ' << byCount[i].second;
        }
        std::cout << '\n';
    }
    return std::cout.good() ? 0 : 1;
}
