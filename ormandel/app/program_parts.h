#pragma once
// The pages and small dialogs the program's main dialog gets. The settings,
// advanced and suggestion pages are blank until their controls are built;
// the restart warning and the About box are shown as message boxes until
// their dialogs are.
#include "ormandel/main_dialog/pages.h"

namespace ormandel {

class ProgramParts : public MainDialogParts {
public:
    std::unique_ptr<SettingsPage> MakeSettingsPage(int templateId, Window& frame, ProgramSettings& settings) override;
    std::unique_ptr<AdvancedPage> MakeAdvancedPage(int templateId, Window& frame, ProgramSettings& settings) override;
    std::unique_ptr<SuggestionPage> MakeSuggestionPage(int templateId, Window& frame,
                                                       ProgramSettings& settings) override;
    bool RunRestartWarning(int templateId) override;
    void RunAbout(int templateId, int languageId) override;
};

} // namespace ormandel
