#include "dravik/shared/resources/lexicon_service_wrapper.h"

#include <vector>

#include "dravik/shared/error/error.h"
#include "dravik/shared/settings/settings.h"
#include "dravik/shared/words/word_result.h"
#include "platform/text/numbers.h"

namespace Dravik {

CLexiconServiceWrapper::CLexiconServiceWrapper(std::wstring lexiconPath, std::wstring userPath,
                                               std::wstring adjacencyPath, std::wstring precedencePath)
    : lexiconPath_(std::move(lexiconPath)), userPath_(std::move(userPath)), adjacencyPath_(std::move(adjacencyPath)),
      precedencePath_(std::move(precedencePath)) {}

CLexiconServiceWrapper::~CLexiconServiceWrapper() = default;

void CheckConvertTable(const CConvertTable& table) {
    if (table.size() < CLexiconServiceWrapper::kMinConversions)
        throw CError("Error(CLexiconServiceWrapper::Load):the lexicon's conversion table has " +
                     kel::text::FormatInteger(static_cast<int64_t>(table.size())) +
                     " records; the search needs at least " +
                     kel::text::FormatInteger(static_cast<int64_t>(CLexiconServiceWrapper::kMinConversions)) + ".");
    for (size_t j = 0; j < table.size(); ++j)
        if (table[j].text.empty())
            throw CError("Error(CLexiconServiceWrapper::Load):conversion record " +
                         kel::text::FormatInteger(static_cast<int64_t>(j)) + " of the lexicon has no text.");
}

void CLexiconServiceWrapper::Load(const CSettings& settings) {
    engine.reset();
    auto loaded = std::make_unique<CLexiconEngine>();
    loaded->SetUnknownPhones(settings.unknownPhones);
    loaded->Load(lexiconPath_, userPath_, adjacencyPath_, precedencePath_, settings.lexiconFlags,
                 settings.AddsFormsWithoutJoiner());
    CheckConvertTable(loaded->GetConvertTable());
    engine = std::move(loaded);
}

bool CLexiconServiceWrapper::Search(std::wstring text, CWordResult& word) {
    if (!engine) throw Dravik::CError("Error(CLexiconServiceWrapper::Search):the lexicon is not loaded.");
    CSegmentationList list;
    engine->SearchUserTree(text, list);
    if (list.Count() == 0) engine->SearchLexicon(text, list);
    if (list.Count() == 0) return false;

    auto reading = [&](const CLexiconEntry& part) {
        CAnalysisValue v;
        v.text = part.word;
        v.tag = CodeName(part.code);
        v.code = static_cast<int16_t>(part.code);
        v.phones = part.phones;
        v.markedTag = part.tag;
        v.secondText = part.secondText;
        v.probability = part.probability;
        return v;
    };
    std::vector<std::vector<CAnalysisValue>> groups(static_cast<size_t>(list.Count()));
    for (int s = 0; s < list.Count(); ++s) {
        const CSegmentation& segmentation = *list.At(s);
        std::vector<CAnalysisValue>& group = groups[static_cast<size_t>(s)];
        for (int p = 0; p < segmentation.Count(); ++p) {
            const CLexiconEntry& part = *segmentation.At(p);
            // A joiner between two parts is no reading of its own.
            if (part.word == std::wstring(1, kZwnj) && segmentation.Count() > 1) continue;
            group.push_back(reading(part));
        }
        // A cut made of joiners alone keeps them rather than leave a group empty.
        if (group.empty())
            for (int p = 0; p < segmentation.Count(); ++p) group.push_back(reading(*segmentation.At(p)));
    }

    while (word.GetGroupCount() > 0) word.RemoveGroup(word.GetGroupCount() - 1);
    for (size_t g = 0; g < groups.size(); ++g)
        for (const CAnalysisValue& v : groups[g]) word.AddAnalysis(g, v);
    return true;
}

} // namespace Dravik
