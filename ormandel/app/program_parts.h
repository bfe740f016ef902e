#pragma once
// The pages and small dialogs the program's main dialog gets. The settings
// page is blank until its controls are built; the restart warning and the
// About box are shown as message boxes until their dialogs are.
#include "ormandel/dialog/services.h"
#include "ormandel/mail/mail_config.h"
#include "ormandel/mail/smtp_mailer.h"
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

    // The advanced and suggestion pages: the file chooser of "Insert
    // Dictionary" (the toolkit's, once it runs) and the mail transport,
    // which sends nothing until the user's mail configuration says where.
    void SetFilePicker(FilePicker* picker) { filePicker_ = picker; }

private:
    FilePicker* filePicker_ = nullptr;
    SmtpMailer mailer_ {MailConfigPath()};
};

} // namespace ormandel
