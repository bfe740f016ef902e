#pragma once
// Reads the binary lexicon file: the header with its section list, the record
// sections, the XML part and the replacement list. Every damage it can see
// (a missing closing line, a long line or name, an offset outside the file, a
// record cut short) throws a text naming it, so a bad file never loads half.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dravik/shared/lexicon/content_hash.h"
#include "dravik/shared/lexicon/lexicon_entry.h"
#include "dravik/shared/lexicon/lexicon_tables.h"

class CLexiconFileReader {
public:
    struct Section {
        std::string name;
        int32_t start = 0;
        int32_t end = 0;
    };

    // Reads the file and its header.
    void Open(const std::wstring& path);
    // Reads the file a piece at a time and keeps only what the lexicon tree
    // does not hold: the header, the XML part and the replacement list. The
    // records cannot be read then.
    void OpenTables(const std::wstring& path);

    const std::vector<Section>& Sections() const { return sections_; }
    // The file's size and the hash of its bytes, which name it.
    uint64_t Size() const { return hash_.Size(); }
    uint64_t Hash() const { return hash_.Value(); }

    // Hands each record of a record section to take, in file order.
    void ReadRecords(size_t section, const std::function<void(CLexiconEntry&&)>& take) const;
    // Fills the code map, the conversion table and the analysis map from the
    // XML part; a name or key already there keeps its first value.
    void ReadXmlPart(CCodeMap& codes, CConvertTable& conversions, CAnalysisMap& analyses) const;
    // Fills the replacement table; a word already there keeps its replacement.
    void ReadReplacements(CReplacementTable& replacements) const;

    // Frees the file's bytes.
    void Close();

private:
    // Reads the header from the file's first bytes; false when they do not
    // hold all of it.
    bool ReadHeader(std::string_view head, uint64_t fileSize, bool whole);
    std::string_view SectionBytes(size_t section) const;
    std::vector<std::string> Lines(size_t section) const;

    std::string path_;
    std::string bytes_;             // the whole file (Open)
    std::vector<std::string> kept_; // per section: its bytes when kept (OpenTables)
    bool whole_ = false;
    std::vector<Section> sections_;
    Tst::CContentHash hash_;
};
