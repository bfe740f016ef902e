#include "tools/ud-convert/tagged_corpus.h"

#include <stdexcept>

namespace UdCorpus {

namespace {

bool Carries(std::string_view text, std::string_view forbidden) {
    return text.empty() || text.find_first_of(forbidden) != std::string_view::npos;
}

} // namespace

std::string FormatCorpusLine(const TaggedSentence& sentence) {
    if (Carries(sentence.source, "\t\n\r") || Carries(sentence.sentId, "\t\n\r"))
        throw std::invalid_argument("a sentence needs a source and an id without tabs");
    std::string line = sentence.source + "\t" + sentence.sentId + "\t";
    for (size_t i = 0; i < sentence.words.size(); ++i) {
        const TaggedWord& w = sentence.words[i];
        if (Carries(w.text, " \t\n\r") || Carries(w.tag, " \t\n\r/"))
            throw std::invalid_argument("the word \"" + w.text + "/" + w.tag + "\" can not be written");
        if (i) line += ' ';
        line += w.text + "/" + w.tag;
    }
    return line;
}

std::vector<TaggedSentence> ReadTaggedCorpus(std::string_view utf8, std::string_view sourceName) {
    std::vector<TaggedSentence> sentences;
    size_t number = 0;
    while (!utf8.empty()) {
        const size_t end = utf8.find('\n');
        std::string_view line = utf8.substr(0, end);
        utf8.remove_prefix(end == std::string_view::npos ? utf8.size() : end + 1);
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        auto fail = [&](const char* what) {
            throw std::runtime_error(std::string(sourceName) + ":" + std::to_string(number) + ": " + what);
        };
        const size_t tab1 = line.find('\t');
        const size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
        if (tab2 == std::string_view::npos || tab1 == 0 || tab2 == tab1 + 1) fail("expected source, sent_id and words");
        TaggedSentence s {std::string(line.substr(0, tab1)), std::string(line.substr(tab1 + 1, tab2 - tab1 - 1)), {}};
        std::string_view rest = line.substr(tab2 + 1);
        while (!rest.empty()) {
            const size_t blank = rest.find(' ');
            const std::string_view pair = rest.substr(0, blank);
            rest.remove_prefix(blank == std::string_view::npos ? rest.size() : blank + 1);
            const size_t slash = pair.rfind('/');
            if (slash == std::string_view::npos || slash == 0 || slash + 1 == pair.size()) fail("expected word/tag");
            s.words.push_back({std::string(pair.substr(0, slash)), std::string(pair.substr(slash + 1))});
        }
        if (s.words.empty()) fail("a sentence without words");
        sentences.push_back(std::move(s));
    }
    return sentences;
}

std::vector<std::string> TagParts(std::string_view tag) {
    std::vector<std::string> parts;
    for (size_t start = 0;;) {
        const size_t plus = tag.find('+', start);
        parts.emplace_back(tag.substr(start, plus - start));
        if (plus == std::string_view::npos) break;
        start = plus + 1;
    }
    return parts;
}

} // namespace UdCorpus
