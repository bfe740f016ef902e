#pragma once
// The whole corpus file made from the treebanks: its header, then one line
// per sentence in the order of the sources and their sentences.
#include <string>
#include <vector>

namespace UdCorpus {

struct UdSource {
    std::string name; // the source column, such as "fa_perdt-ud-dev"
    std::string conllu;
};

struct CorpusText {
    std::string text;
    size_t sentences = 0;
    size_t words = 0;
    size_t heldOut = 0;
};

// Throws std::runtime_error for a sentence without a sent_id or a word the
// conversion can not tag.
CorpusText BuildCorpusText(const std::vector<UdSource>& sources);

} // namespace UdCorpus
