// lexicon-coverage: which words the analysis reads by its letter rules, that
// is, words that neither the lexicon nor the morphology could analyse.
//
//   lexicon-coverage [--settings PATH] [--list] held-out FILE.conllu...
//       Reads the held-out treebank sentences through the analysis and prints
//       the share of their letter words (as word-frequency counts them) that
//       the letter rules read; --list adds those words with their counts.
//   lexicon-coverage [--settings PATH] words < LIST
//       Reads each word of LIST (the first tab-separated field of a line) by
//       itself and prints "word <TAB> phones <TAB> lexicon|rules".
//
// A text is analysed twice, the second time with the pipeline flag that ends
// every rule-made phone string in a vowel: a word whose phones differ between
// the two runs was read by the letter rules. Exit status: 0 done, 1 the
// library or a file could not be read, 2 the command line is wrong.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "dravik/dravik.h"
#include "platform/text/utf.h"
#include "tools/word-frequency/surface_words.h"

namespace {

struct Node {
    int32_t offset = 0;
    int32_t length = 0;
    std::string phones; // the phone names of its lines, pauses left out
};

using Nodes = std::vector<Node>;

int32_t Collect(CTextAnalyzer* handle, TextFragment* first, TextFragment* last, void* context) {
    auto* nodes = static_cast<Nodes*>(context);
    for (TextFragment* f = first; f; f = f->next) {
        for (WordNode* w = f->words; w; w = w->next) {
            Node node {w->sourceOffset, w->length, {}};
            std::istringstream lines(w->phones ? w->phones : "");
            std::string line;
            while (std::getline(lines, line)) {
                std::string name = line.substr(0, line.find(' '));
                if (!name.empty() && name != "_" && name != "\r") node.phones += name;
            }
            nodes->push_back(node);
        }
        if (f == last) break;
    }
    TextFragment* head = first;
    ClearWords(handle, &head);
    return 0;
}

// The nodes of every text, read with the given pipeline flags. The library
// keeps one handle per process, so each run loads and unloads it.
std::vector<Nodes> Analyse(const std::string& settings, const std::vector<std::wstring>& texts, uint32_t flags) {
    const std::wstring path = kel::text::Utf8ToWide(settings);
    CTextAnalyzer* handle = Load(path.c_str(), 0, 0, flags, 0);
    if (!handle) throw std::runtime_error("the library could not load " + settings);
    std::vector<Nodes> out(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        RegisterCallback(handle, &Collect, &out[i]);
        FragmentState speak {DRAVIK_ACTION_SPEAK};
        TextFragment fragment {};
        fragment.state = &speak;
        fragment.text = texts[i].c_str();
        fragment.length = static_cast<int32_t>(texts[i].size());
        TextFragment* first = &fragment;
        VeskWords(handle, &first);
        ClearWords(handle, &first);
    }
    Unload(handle);
    return out;
}

// For every text, the nodes the letter rules read (pairs of offset and length).
std::vector<std::vector<std::pair<int32_t, int32_t>>> RuleRead(const std::string& settings,
                                                               const std::vector<std::wstring>& texts,
                                                               std::vector<Nodes>& plain) {
    plain = Analyse(settings, texts, 0);
    std::vector<Nodes> marked = Analyse(settings, texts, DRAVIK_PIPELINE_PRONUNCIATION);
    std::vector<std::vector<std::pair<int32_t, int32_t>>> out(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        if (plain[i].size() != marked[i].size()) throw std::runtime_error("the two runs split a text differently");
        for (size_t k = 0; k < plain[i].size(); ++k)
            if (plain[i][k].phones != marked[i][k].phones) out[i].emplace_back(plain[i][k].offset, plain[i][k].length);
    }
    return out;
}

int HeldOut(const std::string& settings, const std::vector<std::string>& files, bool list) {
    std::vector<WordFrequency::SurfaceSentence> sentences;
    for (const std::string& path : files) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::cerr << "lexicon-coverage: cannot read " << path << "\n";
            return 1;
        }
        std::stringstream text;
        text << in.rdbuf();
        for (auto& s : WordFrequency::ReadSurfaceSentences(text.str(), path))
            if (WordFrequency::IsHeldOut(s.sentId)) sentences.push_back(std::move(s));
    }
    std::vector<std::wstring> texts;
    for (const auto& s : sentences) texts.push_back(kel::text::Utf8ToWide(s.text));
    std::vector<Nodes> plain;
    auto rules = RuleRead(settings, texts, plain);

    long words = 0, byRules = 0, unplaced = 0;
    std::map<std::string, long> listed;
    for (size_t i = 0; i < sentences.size(); ++i) {
        size_t cursor = 0;
        for (const std::string& w : sentences[i].words) {
            const std::wstring wide = kel::text::Utf8ToWide(w);
            size_t at = texts[i].find(wide, cursor);
            if (!WordFrequency::IsLetterWord(w)) {
                if (at != std::wstring::npos) cursor = at + wide.size();
                continue;
            }
            ++words;
            if (at == std::wstring::npos) {
                ++unplaced;
                continue;
            }
            cursor = at + wide.size();
            const auto begin = static_cast<int32_t>(at), end = static_cast<int32_t>(cursor);
            for (auto [offset, length] : rules[i]) {
                if (offset < end && offset + length > begin) {
                    ++byRules;
                    ++listed[WordFrequency::PersianLetters(w)];
                    break;
                }
            }
        }
    }
    std::printf("held-out sentences     %zu\n", sentences.size());
    std::printf("letter words           %ld\n", words);
    std::printf("read by letter rules   %ld (%.2f %%)\n", byRules, words ? 100.0 * byRules / words : 0.0);
    if (unplaced) std::printf("not found in the text  %ld\n", unplaced);
    if (list)
        for (const auto& [word, count] : listed) std::printf("%s\t%ld\n", word.c_str(), count);
    return 0;
}

int Words(const std::string& settings) {
    std::vector<std::string> words;
    std::string line;
    while (std::getline(std::cin, line)) {
        std::string word = line.substr(0, line.find('\t'));
        if (!word.empty() && word[0] != '#') words.push_back(word);
    }
    std::vector<std::wstring> texts;
    for (const auto& w : words) texts.push_back(kel::text::Utf8ToWide(w));
    std::vector<Nodes> plain;
    auto rules = RuleRead(settings, texts, plain);
    for (size_t i = 0; i < words.size(); ++i) {
        std::string phones;
        for (const Node& n : plain[i]) phones += n.phones;
        std::cout << words[i] << '\t' << phones << '\t' << (rules[i].empty() ? "lexicon" : "rules") << '\n';
    }
    return std::cout.good() ? 0 : 1;
}

// settings.xml beside the library, which the build puts in ../lib/ beside this program.
std::string DefaultSettings() {
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::string program = n > 0 ? std::string(exe, static_cast<size_t>(n)) : std::string();
    size_t slash = program.rfind('/');
    return (slash == std::string::npos ? std::string("./") : program.substr(0, slash + 1)) + "../lib/settings.xml";
}

int Usage() {
    std::cerr << "usage: lexicon-coverage [--settings PATH] [--list] held-out FILE.conllu...\n"
                 "       lexicon-coverage [--settings PATH] words < LIST\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string settings;
    bool list = false;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--settings" && i + 1 < argc)
            settings = argv[++i];
        else if (a == "--list")
            list = true;
        else if (a.size() > 1 && a[0] == '-')
            return Usage();
        else
            args.push_back(a);
    }
    if (settings.empty()) settings = DefaultSettings();
    try {
        if (args.size() >= 2 && args[0] == "held-out")
            return HeldOut(settings, std::vector<std::string>(args.begin() + 1, args.end()), list);
        if (args.size() == 1 && args[0] == "words") return Words(settings);
    } catch (const std::exception& e) {
        std::cerr << "lexicon-coverage: " << e.what() << "\n";
        return 1;
    }
    return Usage();
}
