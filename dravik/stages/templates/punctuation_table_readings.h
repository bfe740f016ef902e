#pragma once
// The punctuation table of the letters document as template detection reads
// it, and the stage built over it for the handle.
#include <memory>

#include "dravik/shared/resources/punctuation_table.h"
#include "dravik/stages/templates/punctuation_readings.h"
#include "dravik/stages/templates/templates_detection.h"

class CLogger;

namespace Dravik {

class CResourceSet;

class CPunctuationTableReadings : public IPunctuationReadings {
public:
    explicit CPunctuationTableReadings(PunctuationTable table) : table_(std::move(table)) {}

    std::optional<PunctuationReading> Find(wchar_t mark) const override;
    void ApplyPunctuationMode(const CSettings& settings) override;

private:
    PunctuationTable table_;
};

// Template detection over the punctuation table of the loaded resource set's
// letters document, given the handle's logger and settings, with the marks
// switched by the settings. Throws a text when the document is not loaded.
std::unique_ptr<CTemplatesDetection> MakeTemplatesDetection(const CResourceSet& resources, CLogger* logger,
                                                            const CSettings* settings);

} // namespace Dravik
