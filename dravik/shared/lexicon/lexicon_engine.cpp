#include "dravik/shared/lexicon/lexicon_engine.h"

#include <filesystem>

#include "dravik/shared/error/error.h"
#include "dravik/shared/lexicon/dictionary_loader.h"
#include "dravik/shared/lexicon/lexicon_image.h"
#include "dravik/shared/lexicon/lexicon_tree.h"
#include "platform/text/numbers.h"
#include "platform/text/utf.h"
#include "platform/win/message_box.h"

CLexiconEngine::CLexiconEngine()
    : lexiconTree_(std::make_unique<Tst::CTSTDictionary>()), userTree_(std::make_unique<Tst::CTSTDictionary>()),
      partialMatch_(std::make_unique<Tst::CPartialMatch>()) {}

CLexiconEngine::~CLexiconEngine() = default;

void CLexiconEngine::Load(const std::wstring& lexiconPath, const std::wstring& userPath,
                          const std::wstring& adjacencyPath, const std::wstring& precedencePath, uint32_t lexiconFlags,
                          bool variants) {
    exactOnly_ = 0;
    partialMatch_ = std::make_unique<Tst::CPartialMatch>();
    rules_.Load(adjacencyPath, precedencePath);

    CCodeMap codes;
    CConvertTable conversions;
    CAnalysisMap analyses;
    CReplacementTable replacements;
    // The tree as the build saved it for this file and these options, or
    // else built from the records.
    CLexiconFileReader file;
    CLexiconTree lexicon;
    const std::wstring imagePath = Tst::CLexiconImage::PathFor(lexiconPath, lexiconFlags, variants);
    std::error_code noImage;
    bool saved = std::filesystem::exists(kel::text::WideToUtf8(imagePath), noImage);
    if (saved) {
        file.OpenTables(lexiconPath);
        saved = Tst::CLexiconImage::Read(imagePath, Tst::CLexiconImage::KeyOf(file, lexiconFlags, variants), lexicon);
    }
    if (!saved) {
        file.Open(lexiconPath);
        lexicon = BuildLexiconTree(file, lexiconFlags, variants);
    }
    file.ReadXmlPart(codes, conversions, analyses);
    file.ReadReplacements(replacements);
    sections_ = file.Sections();
    file.Close();

    lexiconTree_ = std::move(lexicon.tree);
    boundTree_ = std::move(lexicon.boundTree);
    lexiconCodeMap_ = std::move(codes);
    lexiconReplacements_ = std::move(replacements);
    convertTable_ = std::move(conversions);
    analysisMap_ = std::move(analyses);
    highestCode_ = lexicon.highestCode;
    CheckCodesCovered();

    LoadDictionaries(userPath, variants);
}

void CLexiconEngine::CheckCodesCovered() const {
    // Every class code of a lexicon record, the lone U+200C entry and the
    // dictionaries' codes must index both matrices and the label table;
    // otherwise every search would fail later, one word at a time.
    const int64_t needed = static_cast<int64_t>(highestCode_) + 1;
    if (rules_.AdjacencySize() < needed || rules_.PrecedenceSize() < needed)
        throw Dravik::CError("Error(CLexiconEngine::Load):the matrix files cover " +
                             kel::text::FormatInteger(rules_.AdjacencySize()) + " and " +
                             kel::text::FormatInteger(rules_.PrecedenceSize()) + " class codes, but the lexicon uses " +
                             kel::text::FormatInteger(needed) + ".");
}

void CLexiconEngine::LoadDictionaries(const std::wstring& userPath, bool variants) {
    auto tree = boundTree_ ? std::make_unique<Tst::CTSTDictionary>(*boundTree_)
                           : std::make_unique<Tst::CTSTDictionary>();
    CCodeMap codes = lexiconCodeMap_;
    CReplacementTable replacements = lexiconReplacements_;

    CDictionaryLoader loader(codes, replacements, variants, unknownPhones_);
    loader.LoadFile(userPath, *tree);
    const bool expertsLoaded = loader.LoadExpertList(*tree);
    tree->Compact();

    userTree_ = std::move(tree);
    codeMap_ = std::move(codes);
    replacements_ = std::move(replacements);
    if (!expertsLoaded) MessageBoxW(nullptr, L"Can not load expert user dictionaries", nullptr, MB_OK);
}

void CLexiconEngine::ReloadUser(const std::wstring& userPath, bool variants) { LoadDictionaries(userPath, variants); }

void CLexiconEngine::SearchLexicon(std::wstring_view word, CSegmentationList& result) {
    partialMatch_ = std::make_unique<Tst::CPartialMatch>();
    lexiconTree_->Search(word, *partialMatch_, rules_, exactOnly_ != 0);
    result.FromMatch(*partialMatch_);
}

void CLexiconEngine::SearchUserTree(std::wstring_view word, CSegmentationList& result) {
    partialMatch_ = std::make_unique<Tst::CPartialMatch>();
    userTree_->SearchFromFree(word, *partialMatch_, rules_, exactOnly_ != 0);
    result.FromMatch(*partialMatch_);
}
