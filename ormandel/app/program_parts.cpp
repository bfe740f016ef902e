#include "ormandel/app/program_parts.h"

#include "ormandel/dialog/string_table.h"
#include "ormandel/dialogs/about_dlg.h"
#include "ormandel/dialogs/jaws_warning_dlg.h"
#include "ormandel/dialogs/update_dlg.h"
#include "ormandel/mail/mail_config.h"
#include "ormandel/pages/advanced_page.h"
#include "ormandel/pages/general_page.h"
#include "ormandel/pages/suggestion_page.h"
#include "ormandel/resources/resource_ids.h"
#include "ormandel/updates/program_version.h"
#include "platform/win/known_folders.h"
#include "platform/win/language_ids.h"

namespace ormandel {
namespace {

// settings.xml of the installation: beside the engine, in "lib/" beside the
// program's "bin/".
std::wstring InstalledSettingsDocument() {
    static const int anchor = 0;
    return kel::win::ModuleFolder(&anchor) + L"../lib/settings.xml";
}

} // namespace

std::unique_ptr<SettingsPage> ProgramParts::MakeSettingsPage(int templateId, Window& frame, ProgramSettings& settings) {
    return std::make_unique<CGeneralPage>(templateId, frame, settings, services_.folders, services_.tokens);
}

std::unique_ptr<AdvancedPage> ProgramParts::MakeAdvancedPage(int templateId, Window& frame, ProgramSettings& settings) {
    return std::make_unique<CAdvanced1Dlg>(templateId, frame, settings,
                                           AdvancedPageServices {InstalledSettingsDocument(), services_.files});
}

std::unique_ptr<SuggestionPage> ProgramParts::MakeSuggestionPage(int templateId, Window& frame,
                                                                 ProgramSettings& settings) {
    SuggestionPageServices suggestion;
    suggestion.mailer = services_.mailer;
    suggestion.address = SuggestionAddress(services_.mailConfig);
    suggestion.poster = services_.poster;
    return std::make_unique<CSuggestionDlg>(templateId, frame, settings, suggestion);
}

bool ProgramParts::RunRestartWarning(int templateId) {
    CJawsWarningDlg warning(templateId, nullptr);
    warning.DoModal();
    return warning.DoNotShowAgain();
}

void ProgramParts::RunAbout(int templateId, int languageId) {
    CAboutDlg about(templateId, nullptr, services_.urls, services_.sounds);
    about.SetThanks(
        LoadString(languageId == kel::win::kLanguagePersian ? ids::kStrThanksPersian : ids::kStrThanksEnglish));
    about.DoModal();
}

void ProgramParts::RunUpdateOffer(int templateId, const UpdateOutcome& offer) {
    CUpdateDlg dialog(templateId, nullptr, offer, kProgramVersion, services_.urls, services_.sounds);
    dialog.DoModal();
}

} // namespace ormandel
