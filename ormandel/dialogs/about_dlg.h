#pragma once
// The About box: the product's name and version, a link to the project's web
// site and a thanks text.
#include <memory>
#include <string>

#include "ormandel/controls/x_hyperlink.h"
#include "ormandel/dialog/dialog.h"

namespace ormandel {

class CAboutDlg : public Dialog {
public:
    // opener and sounds serve the link; either may be null.
    CAboutDlg(int templateId, Window* parent, UrlOpener* opener, Sounds* sounds);

    void SetThanks(const std::wstring& text) { thanks_ = text; }
    const std::wstring& Thanks() const { return thanks_; }
    CXHyperLink* Link() const { return link_; }

protected:
    void DoDataExchange(DataExchange& dx) override;
    std::unique_ptr<Control> CreateControl(const ControlTemplate& source) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    UrlOpener* opener_;
    Sounds* sounds_;
    std::wstring url_;
    std::wstring thanks_;
    CXHyperLink* link_ = nullptr;
};

} // namespace ormandel
