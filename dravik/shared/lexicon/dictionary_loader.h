#pragma once
// Reads the user's ".dict" dictionaries (UTF-16LE text, one rule per line)
// and the expert dictionary list into a tree and the engine's tables.
#include <string>
#include <string_view>
#include <vector>

#include "dravik/shared/lexicon/expert_dictionary_list.h"
#include "dravik/shared/lexicon/lexicon_tables.h"
#include "dravik/shared/lexicon/tst_dictionary.h"

class CDictionaryLoader {
public:
    // codes and replacements are written through; variants adds a form
    // without U+200C for words written with it.
    CDictionaryLoader(CCodeMap& codes, CReplacementTable& replacements, bool variants)
        : codes_(codes), replacements_(replacements), variants_(variants) {}

    // Reads one dictionary file into tree. A file that is missing or empty adds
    // nothing; a line that fails is left and the next one read.
    void LoadFile(const std::wstring& path, Tst::CTSTDictionary& tree);

    // Fills the expert list from "ExpertDictionaryList.xml"; true also when
    // there is none, false when it could not be read.
    bool ReadExpertList();

    // Reads the list, then loads its active dictionaries in name order. A
    // missing dictionary is skipped and the others still load; false when one
    // was missing or a text was thrown.
    bool LoadExpertList(Tst::CTSTDictionary& tree);

    // The active dictionaries that were missing at the last LoadExpertList.
    const std::vector<std::wstring>& Missing() const { return missing_; }

    // Handles one line; false when the line ends the file.
    bool HandleLine(std::wstring_view line, Tst::CTSTDictionary& tree);

    // The class code a dictionary tag stands for.
    static int32_t CodeOfTag(std::string_view tag);

private:
    CCodeMap& codes_;
    CReplacementTable& replacements_;
    LexiconService::CExpertDictionaryList experts_;
    std::vector<std::wstring> missing_;
    bool variants_;
};
