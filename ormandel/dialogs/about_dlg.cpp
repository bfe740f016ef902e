#include "ormandel/dialogs/about_dlg.h"

#include "ormandel/dialog/data_exchange.h"
#include "ormandel/resources/resource_ids.h"

namespace ormandel {

CAboutDlg::CAboutDlg(int templateId, Window* parent, UrlOpener* opener, Sounds* sounds)
    : Dialog(templateId, parent), opener_(opener), sounds_(sounds), url_(ids::kProjectAddress) {}

std::unique_ptr<Control> CAboutDlg::CreateControl(const ControlTemplate& source) {
    if (source.id != ids::kAboutLink) return Dialog::CreateControl(source);
    auto link = std::make_unique<CXHyperLink>(*this, source, opener_, sounds_);
    link->SetURL(url_);
    return link;
}

void CAboutDlg::DoDataExchange(DataExchange& dx) {
    Dialog::DoDataExchange(dx);
    if (!link_) {
        // Bound once, when the window is set up.
        DDX_Control(dx, ids::kAboutLink, link_);
        if (link_) link_->PreSubclassWindow();
    }
    DDX_Text(dx, ids::kAboutThanks, thanks_);
}

LRESULT CAboutDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_DESTROY) return Dialog::WindowProc(message, wParam, lParam);
    LRESULT result = Dialog::WindowProc(message, wParam, lParam);
    if (link_) link_->DestroyWindow();
    link_ = nullptr;
    return result;
}

} // namespace ormandel
