// The page templates the main dialog places in its frame: 230 and 232
// (Persian, mirrored) and 233 and 235 (English). Their controls come with the
// pages themselves. The settings page's are in settings_page_templates.cpp.
#include "ormandel/dialog/dialog_template.h"
#include "ormandel/resources/resource_ids.h"

namespace ormandel {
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
    Page(ids::kAdvancedPagePersian, 206, true),   Page(ids::kAdvancedPageEnglish, 206, false),
    Page(ids::kSuggestionPagePersian, 206, true), Page(ids::kSuggestionPageEnglish, 206, false),
};

} // namespace

std::span<const DialogTemplate> PageTemplates() { return kTemplates; }

} // namespace ormandel
