#pragma once
// CoNLL-U sentences as the Universal Dependencies treebanks give them: the
// syntactic words with their tags, features and tree, and the multiword
// tokens (a written word split into parts, "38-39 ماتمش").
#include <string>
#include <string_view>
#include <vector>

namespace UdCorpus {

struct UdWord {
    std::string form;
    std::string lemma;
    std::string upos;
    std::string xpos;
    std::string feats; // "_" or "Name=Value|..."
    int head = 0;      // 1-based index of the head word; 0 for the root
    std::string deprel;
    // The multiword token this word is a part of (index into tokens), or -1.
    int token = -1;
    bool spaceAfter = true;

    // The value of one feature, or an empty text when it is absent.
    std::string Feature(std::string_view name) const;
};

// A written word that the treebank split into syntactic words first to last.
struct MultiwordToken {
    std::string form;
    int first = 0; // 0-based index of its first part in words
    int last = 0;  // 0-based index of its last part
};

struct UdSentence {
    std::string sentId;
    std::string text;
    std::vector<UdWord> words; // words[i] is the word numbered i + 1
    std::vector<MultiwordToken> tokens;
};

// Reads every sentence of a CoNLL-U text. Empty nodes ("8.1") are skipped.
// Throws std::runtime_error naming the source and line when a line cannot be read.
std::vector<UdSentence> ReadConllu(std::string_view utf8, std::string_view sourceName);

} // namespace UdCorpus
