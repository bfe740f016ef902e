#pragma once
// Tells of a newer version than the program's: the version, the addresses of
// its release notes and of its download (in a read-only box the user can
// read and copy), and buttons that open each in the web browser. It opens
// with the focus on its Close button. Nothing is downloaded or installed by
// the program.
#include <string>

#include "ormandel/dialog/dialog.h"
#include "ormandel/dialog/services.h"

namespace ormandel {

class CUpdateDlg : public Dialog {
public:
    // opener and sounds serve the buttons; either may be null.
    CUpdateDlg(int templateId, Window* parent, const UpdateOutcome& offer, std::string programVersion,
               UrlOpener* opener, Sounds* sounds);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    std::wstring Text(unsigned englishId) const;
    void Open(const std::string& url);

    UpdateOutcome offer_;
    std::string programVersion_;
    UrlOpener* opener_;
    Sounds* sounds_;
};

} // namespace ormandel
