#pragma once
// Reads the user's ".dict" dictionaries (UTF-16LE text as the settings
// program writes it, or UTF-16BE or UTF-8 as other editors do; one rule per
// line) and the expert dictionary list into a tree and the engine's tables.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dravik/shared/lexicon/expert_dictionary_list.h"
#include "dravik/shared/lexicon/lexicon_tables.h"
#include "dravik/shared/lexicon/tst_dictionary.h"
#include "platform/files/input_file.h"

// The phones of an entry's pronunciation that the voices cannot say (each
// once, in the order met); empty when it can be said. The analysis's phone
// table answers; the lexicon knows no phones of its own.
using UnknownPhones = std::function<std::string(std::string_view phones)>;

class CDictionaryLoader {
public:
    // codes and replacements are written through; variants adds a form
    // without U+200C for words written with it. An entry whose pronunciation
    // holds a phone unknownPhones names is refused (none is without it).
    CDictionaryLoader(CCodeMap& codes, CReplacementTable& replacements, bool variants, UnknownPhones unknownPhones = {})
        : codes_(codes), replacements_(replacements), unknownPhones_(std::move(unknownPhones)), variants_(variants) {}

    // Reads one dictionary file into tree. A file that is missing or empty
    // adds nothing; one that is no regular file, larger than its bound or
    // cannot be read adds nothing and is named on stderr with the reason.
    // Blank lines are passed over; a line that cannot be read or used (not
    // text of the file's encoding, no "#", no pronunciation, phones no voice
    // has) is left out and the next one read, and stderr names the file and
    // those lines.
    void LoadFile(const std::wstring& path, Tst::CTSTDictionary& tree);

    // Fills the expert list from "ExpertDictionaryList.xml"; true also when
    // there is none, false when it could not be read.
    bool ReadExpertList();

    // Reads the list, then loads its active dictionaries in name order. A
    // dictionary that is missing or cannot be read is named on stderr and
    // skipped, and the others still load; false when one was not read or a
    // text was thrown.
    bool LoadExpertList(Tst::CTSTDictionary& tree);

    // The active dictionaries that were not read at the last LoadExpertList.
    const std::vector<std::wstring>& Missing() const { return missing_; }

    // Handles one line that is not blank: empty when it was taken, else why
    // it was left out.
    std::string HandleLine(std::wstring_view line, Tst::CTSTDictionary& tree);

    // The class code a dictionary tag stands for.
    static int32_t CodeOfTag(std::string_view tag);

private:
    // LoadFile, saying on stderr that what (a dictionary's description) is
    // left out when the file is refused, or missing and sayMissing is set.
    kel::files::ReadStatus ReadFile(const std::wstring& path, Tst::CTSTDictionary& tree, const std::string& what,
                                    bool sayMissing);

    CCodeMap& codes_;
    CReplacementTable& replacements_;
    UnknownPhones unknownPhones_;
    LexiconService::CExpertDictionaryList experts_;
    std::vector<std::wstring> missing_;
    bool variants_;
};
