#pragma once
// The "Send suggestions" page: the user writes a suggestion or an error
// report and sends it by mail. The send runs on a thread of its own, so the
// window, the tray and the hotkeys answer meanwhile; its result comes back
// to the GUI thread and is told in the user's language. The page owns no
// settings.
#include <memory>
#include <string>
#include <thread>

#include "ormandel/dialog/services.h"
#include "ormandel/mail/mailer.h"
#include "ormandel/mail/network_session.h"
#include "ormandel/main_dialog/pages.h"

namespace ormandel {

struct SuggestionPageServices {
    Mailer* mailer = nullptr;
    std::wstring address;                   // where suggestions go, for the explanation
    HostNameReader hostName = ReadHostName; // the network start of a send
    // The way back to the GUI thread; without one a send runs on the GUI
    // thread itself.
    GuiPoster* poster = nullptr;
};

class CSuggestionDlg : public SuggestionPage {
public:
    CSuggestionDlg(int templateId, Window& frame, ProgramSettings& settings, SuggestionPageServices services);
    ~CSuggestionDlg() override;

    void ClearText() override;
    BOOL PreTranslateMessage(Message& message) override;
    BOOL DestroyWindow() override;
    // A send is on its way.
    bool Sending() const { return sending_; }

    // What one send came to, carried from its thread to the GUI thread.
    struct SendOutcome {
        enum class Thrown { None, Standard, NetworkStart, Other };
        int result = 0;
        Thrown thrown = Thrown::None;
        std::string what;          // a standard exception's text
        std::wstring startFailure; // the network start's failure, in the user's language
        std::wstring description;  // the transport's description of a failure
    };

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    bool Persian() const;
    void OnSend();
    void Sent(const SendOutcome& outcome);
    // Ends a send on its way and waits for its thread.
    void StopSending();

    SuggestionPageServices services_;
    bool sending_ = false;
    std::thread worker_;
    // Work posted back finds the page gone once this is reset.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace ormandel
