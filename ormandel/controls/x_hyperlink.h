#pragma once
// A static text control of a dialog made into a web link: coloured text,
// underlined while the pointer is over it, a hand cursor, a tooltip with the
// address, and a click that opens the address in the user's browser. It is a
// tab stop, and Enter or Space opens it as a click does, so the keyboard
// alone reaches and opens it. A click tells the parent nothing. The view
// shows what TextColour, Underlined, HasHandCursor and ToolTipText say and
// reports the pointer, clicks and keys.
#include <string>

#include "ormandel/dialog/control.h"
#include "ormandel/dialog/services.h"

namespace ormandel {

class CXHyperLink : public Control {
public:
    // What GotoURL answers: above 32 the address was opened.
    static constexpr int kNothingToOpen = 36; // no address: counted as opened
    static constexpr int kOpened = 42;
    static constexpr int kOpenFailed = 31; // no program could open it
    static constexpr UINT kHoverMilliseconds = 100;

    // opener and sounds may be null: then a click opens nothing and is silent.
    CXHyperLink(Dialog& dialog, const ControlTemplate& source, UrlOpener* opener, Sounds* sounds);

    // The address; once the window exists the link is fitted to its text and
    // the tooltip shows the address.
    void SetURL(const std::wstring& url);
    const std::wstring& GetURL() const { return url_; }
    void SetVisited(BOOL visited);
    BOOL GetVisited() const { return isVisited_; }
    // A null or empty text changes nothing; otherwise the text, fitted.
    void SetWindowText(const std::wstring& text);
    void SetAutoSize(BOOL autoSize) { autoSize_ = autoSize; }
    BOOL GetAutoSize() const { return autoSize_; }

    // Binds the control, as a dialog's data exchange binds it: it reports
    // clicks, becomes a tab stop, takes its address as text when it has none
    // (or the other way round), gets its cursor and its tooltip.
    void PreSubclassWindow();
    // Opens the address; the result is above 32 when it was opened.
    int GotoURL(const std::wstring& url, int showCommand);

    // What the window shows.
    COLORREF TextColour() const;
    bool Underlined() const { return underlined_; }
    bool HasHandCursor() const { return handCursor_; }
    bool HasToolTip() const { return toolTip_; }
    const std::wstring& ToolTipText() const { return toolTipText_; }
    bool IsOverControl() const { return isOverControl_; }
    COLORREF LinkColour() const { return linkColour_; }
    COLORREF VisitedColour() const { return visitedColour_; }
    COLORREF HoverColour() const { return hoverColour_; }

    // The user's actions, reported by the view: where the pointer is (what
    // the hover timer looks at), a movement over the control, a click.
    void SetPointerInside(bool inside) { pointerInside_ = inside; }
    void PointerMoved();
    void ClickFromUser();

    BOOL DestroyWindow() override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnMouseMove();
    void OnTimer();
    void OnClicked();
    bool OnKeyDown(WPARAM key);
    void OnDestroy();
    // Fits the window to its text: the view measures it.
    void PositionWindow();
    void SetDefaultCursor();

    UrlOpener* opener_;
    Sounds* sounds_;
    COLORREF linkColour_ = RGB(0, 0, 238);
    COLORREF visitedColour_ = RGB(85, 26, 139);
    COLORREF hoverColour_ = RGB(255, 0, 0);
    bool isOverControl_ = false;
    BOOL isVisited_ = FALSE;
    BOOL autoSize_ = TRUE;
    std::wstring url_;
    bool underlined_ = false; // the window has the underlined font
    bool handCursor_ = false;
    bool toolTip_ = false;
    std::wstring toolTipText_;
    UINT_PTR timerId_ = 100;
    bool openOnClick_ = true;
    bool showToolTip_ = true;
    bool pointerInside_ = false;
};

} // namespace ormandel
