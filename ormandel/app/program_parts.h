#pragma once
// The pages and small dialogs the program's main dialog gets, and the
// services they reach.
#include <string>

#include "ormandel/dialog/services.h"
#include "ormandel/mail/mailer.h"
#include "ormandel/main_dialog/pages.h"
#include "platform/sapi/token_store.h"

namespace ormandel {

// Any pointer may be null: what needs it then does nothing (a chooser
// chooses nothing, a link opens nothing, the token is not written) or fails
// as it would (no mail transport: Send reports the failure).
struct PartServices {
    FolderPicker* folders = nullptr; // the eSpeak folder's Browse
    FilePicker* files = nullptr;     // "Insert Dictionary"
    kel::sapi::TokenStore* tokens = nullptr;
    UrlOpener* urls = nullptr;
    Sounds* sounds = nullptr;
    Mailer* mailer = nullptr;    // the suggestions
    GuiPoster* poster = nullptr; // where a suggestion's send reports back
    // The user's mail configuration, where the suggestion page finds the
    // address it names; without one, a placeholder.
    std::string mailConfig {};
};

class ProgramParts : public MainDialogParts {
public:
    explicit ProgramParts(const PartServices& services) : services_(services) {}

    std::unique_ptr<SettingsPage> MakeSettingsPage(int templateId, Window& frame, ProgramSettings& settings) override;
    std::unique_ptr<AdvancedPage> MakeAdvancedPage(int templateId, Window& frame, ProgramSettings& settings) override;
    std::unique_ptr<SuggestionPage> MakeSuggestionPage(int templateId, Window& frame,
                                                       ProgramSettings& settings) override;
    bool RunRestartWarning(int templateId) override;
    // The thanks text is Persian only for a language id of exactly 1065.
    void RunAbout(int templateId, int languageId) override;
    void RunUpdateOffer(int templateId, const UpdateOutcome& offer) override;

private:
    PartServices services_;
};

} // namespace ormandel
