#pragma once
// Everything the lexicon search needs: the lexicon tree and the user tree, the
// connection rules between entry classes, and the tables of the lexicon file
// and the dictionaries. Loaded once while the analysis handle is built; only
// the user tree is rebuilt afterwards, when the user's dictionaries change.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dravik/shared/lexicon/connection_rules.h"
#include "dravik/shared/lexicon/dictionary_loader.h"
#include "dravik/shared/lexicon/lexicon_file_reader.h"
#include "dravik/shared/lexicon/lexicon_tables.h"
#include "dravik/shared/lexicon/partial_match.h"
#include "dravik/shared/lexicon/segmentation_list.h"
#include "dravik/shared/lexicon/tst_dictionary.h"

class CLexiconEngine {
public:
    CLexiconEngine();
    ~CLexiconEngine();
    CLexiconEngine(const CLexiconEngine&) = delete;
    CLexiconEngine& operator=(const CLexiconEngine&) = delete;

    // Reads the matrix files, the lexicon file (the colloquial and Arabic
    // sections when lexiconFlags asks for them) and then the dictionaries.
    // variants (host mode 1) adds forms without U+200C. Throws a text when a
    // file is missing or damaged, or when a matrix does not cover every class
    // code in use.
    void Load(const std::wstring& lexiconPath, const std::wstring& userPath, const std::wstring& adjacencyPath,
              const std::wstring& precedencePath, uint32_t lexiconFlags, bool variants);

    // Appends the segmentations of word found in the lexicon tree (any first
    // part) or in the user tree (a free first part).
    void SearchLexicon(std::wstring_view word, CSegmentationList& result);
    void SearchUserTree(std::wstring_view word, CSegmentationList& result);

    // The label of a class code; throws for a code outside the label table.
    const std::wstring& GetCodeName(int32_t code) const { return rules_.GetCodeName(code); }
    const CCodeMap& GetCodeMap() const { return codeMap_; }
    const CConvertTable& GetConvertTable() const { return convertTable_; }
    const CAnalysisMap& GetAnalysisMap() const { return analysisMap_; }
    const CReplacementTable& GetReplacementTable() const { return replacements_; }
    // When set, searches take exact entries only.
    void SetSearchFlag(uint8_t exactOnly) { exactOnly_ = exactOnly; }
    uint8_t GetSearchFlag() const { return exactOnly_; }
    const std::vector<CLexiconFileReader::Section>& Sections() const { return sections_; }
    const CConnectionRules& Rules() const { return rules_; }
    const Tst::CTSTDictionary& LexiconTree() const { return *lexiconTree_; }
    const Tst::CTSTDictionary& UserTree() const { return *userTree_; }

    // The dictionaries' entries with phones this names are refused; set
    // before Load, it holds for every reload.
    void SetUnknownPhones(UnknownPhones unknownPhones) { unknownPhones_ = std::move(unknownPhones); }

    // Builds the user tree from the lexicon's bound entries, the user
    // dictionary and the active expert dictionaries, and the tables from the
    // lexicon's entries plus the dictionaries'. The new tree is built beside
    // the live one and swapped in, so a failure keeps the old one. A missing
    // expert dictionary shows "Can not load expert user dictionaries" once.
    void LoadDictionaries(const std::wstring& userPath, bool variants);
    // The same after the user's dictionaries changed: an edited or removed
    // line takes effect at once.
    void ReloadUser(const std::wstring& userPath, bool variants);

private:
    void CheckCodesCovered() const;

    CConnectionRules rules_;
    std::unique_ptr<Tst::CTSTDictionary> lexiconTree_;
    std::unique_ptr<Tst::CTSTDictionary> userTree_;
    std::vector<CLexiconFileReader::Section> sections_;
    std::unique_ptr<Tst::CPartialMatch> partialMatch_;
    CCodeMap codeMap_;
    CConvertTable convertTable_;
    CAnalysisMap analysisMap_;
    CReplacementTable replacements_;
    uint8_t exactOnly_ = 0;
    UnknownPhones unknownPhones_;

    // What the lexicon file gave, kept so the dictionaries can be reloaded
    // from scratch on top of it: the user tree starts as a copy of the tree
    // of the lexicon's bound entries.
    std::unique_ptr<Tst::CTSTDictionary> boundTree_;
    CCodeMap lexiconCodeMap_;
    CReplacementTable lexiconReplacements_;
    int32_t highestCode_ = kZwnjCode;
};
