#include "ormandel/dialog/control.h"

#include <algorithm>

#include "ormandel/dialog/dialog.h"

namespace ormandel {
namespace {

DWORD StyleOf(const ControlTemplate& source) {
    DWORD style = WS_CHILD;
    if (!(source.flags & kHidden)) style |= WS_VISIBLE;
    if (source.flags & kDisabled) style |= WS_DISABLED;
    switch (source.kind) {
    case ControlKind::PushButton:
    case ControlKind::CheckBox:
    case ControlKind::DropList:
    case ControlKind::Edit:
    case ControlKind::RichEdit:
    case ControlKind::Trackbar:
    case ControlKind::Tree: style |= WS_TABSTOP; break;
    default: break;
    }
    return style;
}

bool IsTrackbarKey(WPARAM key) {
    return key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT ||
           key == VK_HOME || key == VK_END;
}

} // namespace

Control::Control(Dialog& dialog, const ControlTemplate& source)
    : Window(&dialog, source.id), dialog_(dialog), source_(source), items_(source.items) {
    CreateWindowState(StyleOf(source), 0, source.text);
}

void Control::SetCheck(int state) {
    if (check_ == state) return;
    check_ = state;
    Notify(Change::Check);
}

int Control::AddString(const std::wstring& text) {
    items_.push_back(text);
    Notify(Change::Items);
    return static_cast<int>(items_.size()) - 1;
}

void Control::ResetContent() {
    items_.clear();
    selection_ = -1;
    Notify(Change::Items);
}

int Control::SetCurSel(int index) {
    int selection = index >= 0 && index < GetCount() ? index : -1;
    if (selection != selection_) {
        selection_ = selection;
        Notify(Change::Selection);
    }
    return selection;
}

void Control::SetRange(int minimum, int maximum) {
    minimum_ = minimum;
    maximum_ = std::max(minimum, maximum);
    position_ = std::clamp(position_, minimum_, maximum_);
    Notify(Change::Range);
}

void Control::SetPos(int position) {
    position = std::clamp(position, minimum_, maximum_);
    if (position == position_) return;
    position_ = position;
    Notify(Change::Value);
}

void Control::SetPageSize(int size) {
    pageSize_ = size;
    Notify(Change::Range);
}

void Control::SetTicFreq(int frequency) {
    ticFrequency_ = frequency;
    Notify(Change::Range);
}

HTREEITEM Control::InsertItem(const std::wstring& text, int image, int selectedImage, HTREEITEM parent) {
    HTREEITEM item = tree_.Insert(text, image, selectedImage, parent);
    Notify(Change::Tree);
    return item;
}

BOOL Control::DeleteAllItems() {
    tree_.Clear();
    selectedItem_ = lastClickItem_ = TVI_ROOT;
    Notify(Change::Tree);
    return TRUE;
}

BOOL Control::SetItemData(HTREEITEM item, LPARAM data) {
    TreeItem* found = tree_.Find(item);
    if (!found) return FALSE;
    found->data = data;
    return TRUE;
}

LPARAM Control::GetItemData(HTREEITEM item) const {
    const TreeItem* found = tree_.Find(item);
    return found ? found->data : 0;
}

std::wstring Control::GetItemText(HTREEITEM item) const {
    const TreeItem* found = tree_.Find(item);
    return found ? found->text : std::wstring();
}

BOOL Control::SelectItem(HTREEITEM item) {
    if (item != TVI_ROOT && !tree_.Find(item)) return FALSE;
    if (item == selectedItem_) return TRUE;
    NMTREEVIEWW nm;
    nm.hdr = {this, static_cast<UINT_PTR>(GetDlgCtrlID()), TVN_SELCHANGED};
    nm.action = TVC_UNKNOWN;
    nm.itemOld = {selectedItem_, GetItemData(selectedItem_)};
    nm.itemNew = {item, GetItemData(item)};
    selectedItem_ = item;
    Notify(Change::Tree);
    TellParentNotify(nm.hdr);
    return TRUE;
}

BOOL Control::Expand(HTREEITEM item, UINT code) {
    TreeItem* found = tree_.Find(item);
    if (!found) return FALSE;
    found->expanded = code == TVE_EXPAND;
    Notify(Change::Tree);
    return TRUE;
}

BOOL Control::GetCheck(HTREEITEM item) const {
    const TreeItem* found = tree_.Find(item);
    return found && found->checked;
}

BOOL Control::SetCheck(HTREEITEM item, BOOL checked) {
    TreeItem* found = tree_.Find(item);
    if (!found) return FALSE;
    found->checked = checked;
    Notify(Change::Tree);
    return TRUE;
}

HTREEITEM Control::HitTestLastClick(UINT* flags) const {
    if (flags) *flags = lastClickFlags_;
    return lastClickItem_;
}

void Control::TellParentCommand(WORD code) {
    if (Window* parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), code),
                            reinterpret_cast<LPARAM>(this));
}

LRESULT Control::TellParentNotify(NMHDR& header) {
    Window* parent = GetParent();
    return parent
               ? parent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&header))
               : 0;
}

void Control::Click() {
    if (!IsWindow() || !IsWindowEnabled()) return;
    if (Kind() == ControlKind::CheckBox) SetCheck(check_ == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    if (Kind() == ControlKind::PushButton || Kind() == ControlKind::CheckBox) TellParentCommand(BN_CLICKED);
}

void Control::SelectFromUser(int index) {
    if (!IsWindow() || !IsWindowEnabled()) return;
    SetCurSel(index);
    TellParentCommand(CBN_SELCHANGE);
}

void Control::SetTextFromUser(const std::wstring& text) {
    if (!IsWindow() || text == GetWindowText()) return;
    SetWindowText(text);
    TellParentCommand(EN_CHANGE);
}

void Control::Scroll(WORD code, int position) {
    SetPos(position);
    if (Window* parent = GetParent())
        parent->SendMessage(WM_HSCROLL, MAKEWPARAM(code, code == TB_THUMBTRACK ? static_cast<WORD>(position_) : 0),
                            reinterpret_cast<LPARAM>(this));
}

void Control::SetPosFromUser(int position) {
    if (IsWindow() && IsWindowEnabled()) Scroll(TB_THUMBTRACK, position);
}

void Control::SelectItemFromUser(HTREEITEM item, UINT action) {
    if (!IsWindow() || item == selectedItem_ || !tree_.Find(item)) return;
    NMTREEVIEWW nm;
    nm.hdr = {this, static_cast<UINT_PTR>(GetDlgCtrlID()), TVN_SELCHANGED};
    nm.action = action;
    nm.itemOld = {selectedItem_, GetItemData(selectedItem_)};
    nm.itemNew = {item, GetItemData(item)};
    selectedItem_ = item;
    Notify(Change::Tree);
    TellParentNotify(nm.hdr);
}

void Control::ClickItem(HTREEITEM item, bool onCheckBox) {
    if (!IsWindow()) return;
    lastClickItem_ = tree_.Find(item) ? item : TVI_ROOT;
    lastClickFlags_ = lastClickItem_ == TVI_ROOT ? TVHT_NOWHERE : onCheckBox ? TVHT_ONITEMSTATEICON : TVHT_ONITEMLABEL;
    NMHDR header {this, static_cast<UINT_PTR>(GetDlgCtrlID()), NM_CLICK};
    TellParentNotify(header);
    // The tree flips the box after its parent has seen the click.
    if (lastClickFlags_ == TVHT_ONITEMSTATEICON && (GetStyle() & TVS_CHECKBOXES))
        SetCheck(lastClickItem_, !GetCheck(lastClickItem_));
}

bool Control::TrackbarKey(WPARAM key) {
    if (!IsTrackbarKey(key)) return false;
    switch (key) {
    case VK_LEFT:
    case VK_UP: Scroll(TB_LINEUP, position_ - lineSize_); break;
    case VK_RIGHT:
    case VK_DOWN: Scroll(TB_LINEDOWN, position_ + lineSize_); break;
    case VK_PRIOR: Scroll(TB_PAGEUP, position_ - pageSize_); break;
    case VK_NEXT: Scroll(TB_PAGEDOWN, position_ + pageSize_); break;
    case VK_HOME: Scroll(TB_TOP, minimum_); break;
    case VK_END: Scroll(TB_BOTTOM, maximum_); break;
    }
    return true;
}

bool Control::TreeKey(WPARAM key) {
    NMTVKEYDOWN nm;
    nm.hdr = {this, static_cast<UINT_PTR>(GetDlgCtrlID()), TVN_KEYDOWN};
    nm.wVKey = static_cast<WORD>(key);
    TellParentNotify(nm.hdr);
    // Space flips the selected row's box after the parent has seen the key.
    if (key != VK_SPACE || !(GetStyle() & TVS_CHECKBOXES)) return false;
    if (selectedItem_ != TVI_ROOT) SetCheck(selectedItem_, !GetCheck(selectedItem_));
    return true;
}

LRESULT Control::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETDLGCODE) {
        // A box that starts new lines keeps Enter.
        bool newLines = (Kind() == ControlKind::Edit || Kind() == ControlKind::RichEdit) &&
                        (source_.flags & kWantReturn);
        return newLines && wParam == VK_RETURN ? DLGC_WANTALLKEYS : 0;
    }
    if (message == WM_KEYDOWN || message == WM_KEYUP) {
        bool handled = false;
        if (Kind() == ControlKind::Trackbar && IsTrackbarKey(wParam)) {
            if (message == WM_KEYDOWN)
                TrackbarKey(wParam);
            else
                Scroll(TB_ENDTRACK, position_);
            handled = true;
        } else if (Kind() == ControlKind::Tree && message == WM_KEYDOWN) {
            handled = TreeKey(wParam);
        }
        if (handled) {
            GuiThread::Current().MarkInputHandled();
            return 0;
        }
    }
    return Window::WindowProc(message, wParam, lParam);
}

} // namespace ormandel
