#include "ormandel/app/program_parts.h"

#include "ormandel/dialog/string_table.h"
#include "ormandel/dialogs/about_dlg.h"
#include "ormandel/dialogs/jaws_warning_dlg.h"
#include "ormandel/pages/general_page.h"
#include "ormandel/resources/resource_ids.h"
#include "platform/win/language_ids.h"

namespace ormandel {
namespace {

// A page with no controls yet: nothing to collect, apply or save.
template <typename Base>
class BlankPage : public Base {
public:
    using Base::Base;
    BOOL PreTranslateMessage(Message& message) override {
        return message.wParam == VK_ESCAPE || Base::PreTranslateMessage(message);
    }
};

class BlankAdvancedPage : public BlankPage<AdvancedPage> {
public:
    using BlankPage::BlankPage;
    void ApplyPunctuation() override {}
    bool SaveExpertDictionaries() override { return true; }
};

class BlankSuggestionPage : public BlankPage<SuggestionPage> {
public:
    using BlankPage::BlankPage;
    void ClearText() override {}
};

} // namespace

std::unique_ptr<SettingsPage> ProgramParts::MakeSettingsPage(int templateId, Window& frame, ProgramSettings& settings) {
    return std::make_unique<CGeneralPage>(templateId, frame, settings, services_.folders, services_.tokens);
}

std::unique_ptr<AdvancedPage> ProgramParts::MakeAdvancedPage(int templateId, Window& frame, ProgramSettings& settings) {
    return std::make_unique<BlankAdvancedPage>(templateId, frame, settings);
}

std::unique_ptr<SuggestionPage> ProgramParts::MakeSuggestionPage(int templateId, Window& frame,
                                                                 ProgramSettings& settings) {
    return std::make_unique<BlankSuggestionPage>(templateId, frame, settings);
}

bool ProgramParts::RunRestartWarning(int templateId) {
    CJawsWarningDlg warning(templateId, nullptr);
    warning.DoModal();
    return warning.DoNotShowAgain();
}

void ProgramParts::RunAbout(int templateId, int languageId) {
    CAboutDlg about(templateId, nullptr, services_.urls, services_.sounds);
    about.SetThanks(LoadString(languageId == kel::win::kLanguagePersian ? ids::kStrThanksPersian
                                                                         : ids::kStrThanksEnglish));
    about.DoModal();
}

} // namespace ormandel
