#include "dravik/stages/templates/punctuation_table_readings.h"

#include <string>

#include "dravik/shared/error/error.h"
#include "dravik/shared/resources/letters_wrapper.h"
#include "dravik/shared/resources/resource_set.h"

namespace Dravik {

std::optional<PunctuationReading> CPunctuationTableReadings::Find(wchar_t mark) const {
    const PunctuationMark* entry = table_.Find(mark);
    if (!entry) return std::nullopt;
    return PunctuationReading {entry->persianReading, entry->englishReading, entry->isRead != 0};
}

void CPunctuationTableReadings::ApplyPunctuationMode(const CSettings& settings) { table_.Switch(settings); }

std::unique_ptr<CTemplatesDetection> MakeTemplatesDetection(const CResourceSet& resources, CLogger* logger,
                                                            const CSettings* settings) {
    const CLettersWrapper* letters = resources.GetLettersDocument();
    if (!letters)
        throw Dravik::CError("Error(CTemplatesDetection::CTemplatesDetection): the letters document is not loaded.");
    auto stage = std::make_unique<CTemplatesDetection>(
        std::make_unique<CPunctuationTableReadings>(BuildPunctuationTable(*letters)));
    stage->logger = logger;
    stage->settings = settings;
    stage->ApplyPunctuationMode();
    return stage;
}

} // namespace Dravik
