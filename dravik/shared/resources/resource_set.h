#pragma once
// The resource files the handle is built from: the character map, the letters
// and punctuation document, the lexicon service (the lexicon with the user's
// dictionaries) and the delimiter-tokens document. The documents live only
// while the handle is built; the character map goes on to the token detector,
// which owns it; the lexicon service stays with the set.
#include <memory>
#include <string>

#include "dravik/shared/charmap/char_mapper_wrapper.h"
#include "dravik/shared/pipeline/stage_interfaces.h"
#include "dravik/shared/resources/delimiter_tokens_wrapper.h"
#include "dravik/shared/resources/letters_wrapper.h"
#include "dravik/shared/resources/lexicon_service_wrapper.h"

class CLogger;

namespace Dravik {

class CSettings;

struct ResourcePaths {
    std::wstring charMap;
    std::wstring letters;
    std::wstring lexicon;
    std::wstring userDictionary;
    std::wstring matrix1; // precedence
    std::wstring matrix2; // adjacency
    std::wstring delimiterTokens;

    static ResourcePaths From(const CSettings& settings);
};

class CResourceSet : public IResourceSet {
public:
    // Loads the letters document at once; the other files are read by the
    // three Load steps below. A failure is written to logger (when given) with the file's
    // path, and its text is thrown on.
    explicit CResourceSet(ResourcePaths paths, CLogger* logger = nullptr);

    // The character map, then the letters document's lists.
    void LoadCharMapAndLetters();
    // The lexicon service, with the settings' lexicon flags and host mode
    // when settings is given; the handle reads it beside the other files.
    void LoadLexicon();
    void LoadDelimiterTokens();
    // Frees the two documents; the character map stays.
    void ReleaseDocuments() override;

    // Hands the character map over; the set keeps none afterwards.
    std::unique_ptr<CCharMapperWrapper> TakeCharMapper() { return std::move(charMapper); }
    // Null once the documents are released.
    const CLettersWrapper* GetLettersDocument() const { return lettersDocument.get(); }
    const ResourcePaths& Paths() const { return paths_; }
    CLexiconServiceWrapper& LexiconService() const { return *lexiconService; }

    CLogger* logger = nullptr;
    CSettings* settings = nullptr;

private:
    template <typename Step>
    void Reading(const std::wstring& resource, Step&& step);

    ResourcePaths paths_;
    std::unique_ptr<CCharMapperWrapper> charMapper;
    std::unique_ptr<CLettersWrapper> lettersDocument;
    std::unique_ptr<CLexiconServiceWrapper> lexiconService;
    std::unique_ptr<CDelimiterTokensWrapper> delimiterTokens;
};

} // namespace Dravik
