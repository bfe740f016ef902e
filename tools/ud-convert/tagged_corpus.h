#pragma once
// The tagged corpus file (data/pos/corpus.txt): "#" comment lines, then one
// sentence a line:
//   source TAB sent_id TAB word/tag word/tag ...
// Words are written as the text writes them (clitics joined to their host);
// a tag is the project's positional tag, and a word that carries clitics has
// its parts' tags joined by "+", each clitic's with a leading "!"
// ("کشورمان/Nc-s+!Pp1-p---y"). A word never holds a blank and a tag never a
// "/", so a pair splits at its last "/".
#include <string>
#include <string_view>
#include <vector>

namespace UdCorpus {

struct TaggedWord {
    std::string text;
    std::string tag;
};

struct TaggedSentence {
    std::string source;
    std::string sentId;
    std::vector<TaggedWord> words;
};

// One line without its line end. Throws std::invalid_argument for a word or
// tag that the format cannot carry.
std::string FormatCorpusLine(const TaggedSentence& sentence);

// Every sentence of a corpus text. Throws std::runtime_error naming the
// source and the line when a line cannot be read.
std::vector<TaggedSentence> ReadTaggedCorpus(std::string_view utf8, std::string_view sourceName);

// The parts of a word's tag: "Nc-s+!Pp1-p---y" gives "Nc-s" and "!Pp1-p---y".
std::vector<std::string> TagParts(std::string_view tag);

} // namespace UdCorpus
