#include "dravik/shared/lexicon/lexicon_engine.h"

#include "dravik/shared/error/error.h"
#include "dravik/shared/lexicon/dictionary_loader.h"
#include "dravik/shared/lexicon/lexicon_format.h"
#include "dravik/shared/lexicon/tree_builder.h"
#include "dravik/shared/script/persian_letters.h"
#include "platform/text/numbers.h"
#include "platform/win/message_box.h"

namespace {

void CopyWithoutZwnj(const std::wstring& text, std::wstring& out) {
    out.clear();
    for (wchar_t c : text)
        if (c != Dravik::kZwnj) out += c;
}

} // namespace

CLexiconEngine::CLexiconEngine()
    : lexiconTree_(std::make_unique<Tst::CTSTDictionary>()), userTree_(std::make_unique<Tst::CTSTDictionary>()),
      partialMatch_(std::make_unique<Tst::CPartialMatch>()) {}

CLexiconEngine::~CLexiconEngine() = default;

void CLexiconEngine::Load(const std::wstring& lexiconPath, const std::wstring& userPath,
                          const std::wstring& adjacencyPath, const std::wstring& precedencePath, uint32_t lexiconFlags,
                          bool variants) {
    using namespace LexiconFormat;
    exactOnly_ = 0;
    partialMatch_ = std::make_unique<Tst::CPartialMatch>();
    rules_.Load(adjacencyPath, precedencePath);

    auto lexicon = std::make_unique<Tst::CTSTDictionary>();
    Tst::CTreeBuilder builder(*lexicon);
    std::vector<bool> bound;
    CCodeMap codes;
    CConvertTable conversions;
    CAnalysisMap analyses;
    CReplacementTable replacements;
    int32_t highest = kZwnjCode;

    CLexiconFileReader file;
    file.Open(lexiconPath);
    CLexiconEntry variant; // reused, so a record costs no allocation of its own
    auto take = [&](CLexiconEntry&& entry) {
        if (entry.code < 0)
            throw Dravik::CError("Error(CLexiconEngine::Load):a lexicon record has the negative class code " +
                                 kel::text::FormatInteger(entry.code));
        highest = std::max(highest, entry.code);
        const uint32_t stored = builder.Add(entry.word, entry);
        if (IsBoundEntry(entry)) {
            if (bound.size() <= stored) bound.resize(stored + 1);
            bound[stored] = true;
        }
        if (variants && entry.word.find(Dravik::kZwnj) != std::wstring::npos && !entry.tag.empty() &&
            entry.tag[0] != '!' && entry.tag[0] != '@') {
            variant.code = entry.code;
            variant.probability = entry.probability;
            variant.phones = entry.phones;
            variant.secondText = entry.secondText;
            CopyWithoutZwnj(entry.word, variant.word);
            variant.tag.assign(1, '^');
            variant.tag += entry.tag;
            builder.Add(variant.word, variant);
        }
    };
    builder.Add(std::wstring(1, Dravik::kZwnj), ZwnjEntry());
    file.ReadRecords(kMainSection, take);
    if (lexiconFlags & kColloquialFlag) file.ReadRecords(kColloquialSection, take);
    if (lexiconFlags & kArabicFlag) file.ReadRecords(kArabicSection, take);
    file.ReadXmlPart(codes, conversions, analyses);
    file.ReadReplacements(replacements);
    sections_ = file.Sections();
    file.Close();
    builder.Build();
    bound.shrink_to_fit();

    lexiconTree_ = std::move(lexicon);
    boundEntries_ = std::move(bound);
    lexiconCodeMap_ = std::move(codes);
    lexiconReplacements_ = std::move(replacements);
    convertTable_ = std::move(conversions);
    analysisMap_ = std::move(analyses);
    highestCode_ = highest;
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
    auto tree = std::make_unique<Tst::CTSTDictionary>();
    tree->CopySelected(*lexiconTree_, boundEntries_);
    CCodeMap codes = lexiconCodeMap_;
    CReplacementTable replacements = lexiconReplacements_;

    CDictionaryLoader loader(codes, replacements, variants);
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
