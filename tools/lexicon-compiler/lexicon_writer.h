#pragma once
// Writes the binary lexicon file that CLexiconEngine reads, with the format
// constants of dravik/shared/lexicon/lexicon_format.h.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "dravik/shared/lexicon/lexicon_entry.h"
#include "dravik/shared/lexicon/lexicon_format.h"

class CLexiconFileWriter {
public:
    // Adds a record to one of the three record sections. Throws a text when a
    // field cannot be stored (a character above U+FFFF, or a byte the format
    // keeps for its end mark) or the word is empty.
    void AddRecord(LexiconFormat::Section section, const CLexiconEntry& entry, std::string_view thirdText = {});

    // The XML part as UTF-8 text; line ends become blanks and the text is cut
    // into lines the reader accepts.
    void SetXmlPart(std::string_view utf8) { xml_ = std::string(utf8); }
    // One replacement: the line "word#replacement#".
    void AddReplacement(std::wstring_view word, std::wstring_view replacement);

    // The whole file. Throws a text when a replacement line is too long.
    std::string Build() const;

    // The header's first line, which the reader skips.
    static constexpr const char* kTitle = "Kelmoro lexicon 1";

private:
    std::array<std::string, 3> records_;
    std::string xml_;
    std::vector<std::string> replacements_;
};

// The XML part cut into lines of at most kMaxLineBytes, between UTF-8 sequences.
std::string SplitXmlPart(std::string_view utf8);
