#pragma once
// The "Send suggestions" page: the user writes a suggestion or an error
// report and sends it by mail. The page owns no settings.
#include <string>

#include "ormandel/mail/mailer.h"
#include "ormandel/mail/network_session.h"
#include "ormandel/main_dialog/pages.h"

namespace ormandel {

struct SuggestionPageServices {
    Mailer* mailer = nullptr;
    std::wstring address;                   // where suggestions go, for the explanation
    HostNameReader hostName = ReadHostName; // the network start of a send
};

class CSuggestionDlg : public SuggestionPage {
public:
    CSuggestionDlg(int templateId, Window& frame, ProgramSettings& settings, SuggestionPageServices services);

    void ClearText() override;
    BOOL PreTranslateMessage(Message& message) override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    bool Persian() const;
    void OnSend();

    SuggestionPageServices services_;
};

} // namespace ormandel
