// The page templates the main dialog places in its frame: 202, 230 and 232
// (Persian, mirrored) and 203, 233 and 235 (English).
#include "ormandel/dialog/dialog_template.h"
#include "ormandel/resources/resource_ids.h"

namespace ormandel {

// The advanced and suggestion pages' templates, each in its own file.
DialogTemplate AdvancedPageTemplate(bool persian);
DialogTemplate SuggestionPageTemplate(bool persian);

namespace {

DialogTemplate Page(int id, int height, bool persian) {
    return {.id = id,
            .kind = DialogKind::Child,
            .width = 400,
            .height = height,
            .rtlLayout = persian,
            .rtlReading = persian};
}

const DialogTemplate kTemplates[] = {
    Page(ids::kSettingsPagePersian, 208, true),   Page(ids::kSettingsPageEnglish, 206, false),
    AdvancedPageTemplate(true),                   AdvancedPageTemplate(false),
    SuggestionPageTemplate(true),                 SuggestionPageTemplate(false),
};

} // namespace

std::span<const DialogTemplate> PageTemplates() { return kTemplates; }

} // namespace ormandel
