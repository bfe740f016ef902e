#include "ormandel/controls/x_hyperlink.h"

namespace ormandel {

CXHyperLink::CXHyperLink(Dialog& dialog, const ControlTemplate& source, UrlOpener* opener, Sounds* sounds)
    : Control(dialog, source), opener_(opener), sounds_(sounds) {}

void CXHyperLink::SetURL(const std::wstring& url) {
    url_ = url;
    if (!IsWindow()) return;
    PositionWindow();
    if (toolTip_) toolTipText_ = url;
}

void CXHyperLink::SetVisited(BOOL visited) {
    isVisited_ = visited;
    if (IsWindow()) Invalidate();
}

void CXHyperLink::SetWindowText(const std::wstring& text) {
    if (text.empty()) return;
    // Cleared and drawn at once, so no trace of a longer text stays.
    Control::SetWindowText(L"");
    Invalidate();
    Control::SetWindowText(text);
    PositionWindow();
}

void CXHyperLink::PreSubclassWindow() {
    ModifyStyle(0, SS_NOTIFY | WS_TABSTOP);
    if (url_.empty()) url_ = GetWindowText();
    if (GetWindowText().empty()) SetWindowText(url_);
    PositionWindow();
    SetDefaultCursor();
    if (showToolTip_) {
        toolTip_ = true;
        toolTipText_ = url_;
    }
    // The view shows the cursor and the tooltip from now on.
    Invalidate();
}

void CXHyperLink::PositionWindow() {
    if (IsWindow() && autoSize_) Invalidate();
}

void CXHyperLink::SetDefaultCursor() {
    // The system always has a hand cursor here.
    handCursor_ = true;
}

int CXHyperLink::GotoURL(const std::wstring& url, int) {
    if (url.empty()) return kNothingToOpen;
    // Only the address is handed on: it never becomes part of a command line.
    return opener_ && opener_->Open(url) ? kOpened : kOpenFailed;
}

COLORREF CXHyperLink::TextColour() const {
    if (isOverControl_) return hoverColour_;
    return isVisited_ ? visitedColour_ : linkColour_;
}

void CXHyperLink::PointerMoved() {
    pointerInside_ = true;
    SendMessage(WM_MOUSEMOVE);
}

void CXHyperLink::ClickFromUser() {
    if (IsWindow() && IsWindowEnabled() && (GetStyle() & SS_NOTIFY)) OnClicked();
}

void CXHyperLink::OnMouseMove() {
    if (isOverControl_) return;
    isOverControl_ = true;
    underlined_ = true;
    Invalidate();
    SetTimer(timerId_, kHoverMilliseconds);
}

void CXHyperLink::OnTimer() {
    if (pointerInside_) return;
    isOverControl_ = false;
    KillTimer(timerId_);
    underlined_ = false;
    Invalidate();
}

void CXHyperLink::OnClicked() {
    isOverControl_ = false;
    int result = openOnClick_ ? GotoURL(url_, SW_SHOW) : 33;
    isVisited_ = result > 32;
    if (result > 32) {
        SetVisited(TRUE);
    } else {
        Invalidate();
        if (sounds_) sounds_->MessageBeep(MB_ICONEXCLAMATION);
    }
}

bool CXHyperLink::OnKeyDown(WPARAM key) {
    if (key != VK_RETURN && key != VK_SPACE) return false;
    ClickFromUser();
    return true;
}

void CXHyperLink::OnDestroy() {
    underlined_ = false;
    toolTip_ = false;
    toolTipText_.clear();
}

BOOL CXHyperLink::DestroyWindow() {
    KillTimer(timerId_);
    return Control::DestroyWindow();
}

LRESULT CXHyperLink::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MOUSEMOVE: OnMouseMove(); break;
    case WM_TIMER: OnTimer(); break;
    // Enter opens the link instead of pressing the dialog's default button.
    case WM_GETDLGCODE: return wParam == VK_RETURN ? DLGC_WANTALLKEYS : 0;
    case WM_KEYDOWN:
        if (OnKeyDown(wParam)) {
            GuiThread::Current().MarkInputHandled();
            return 0;
        }
        break;
    case WM_DESTROY: {
        LRESULT result = Control::WindowProc(message, wParam, lParam);
        OnDestroy();
        return result;
    }
    default: break;
    }
    return Control::WindowProc(message, wParam, lParam);
}

} // namespace ormandel
