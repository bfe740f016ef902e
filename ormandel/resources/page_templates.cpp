// The advanced and suggestion page templates the main dialog places in its
// frame: 230 and 232 (Persian, mirrored) and 233 and 235 (English). Each
// page's controls are in its own file; the settings page's templates are in
// settings_page_templates.cpp.
#include "ormandel/dialog/dialog_template.h"
#include "ormandel/resources/resource_ids.h"

namespace ormandel {

DialogTemplate AdvancedPageTemplate(bool persian);
DialogTemplate SuggestionPageTemplate(bool persian);

namespace {

const DialogTemplate kTemplates[] = {
    AdvancedPageTemplate(true),
    AdvancedPageTemplate(false),
    SuggestionPageTemplate(true),
    SuggestionPageTemplate(false),
};

} // namespace

std::span<const DialogTemplate> PageTemplates() { return kTemplates; }

} // namespace ormandel
