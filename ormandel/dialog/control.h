#pragma once
// A control of a dialog, built from its template: its state (text, check,
// list items and selection, trackbar range and position, tree items) and
// what it does when the user acts on it, which the view reports here. Only
// the model changes a control's state; like the Windows controls, a control
// tells its parent through WM_COMMAND, WM_NOTIFY or WM_HSCROLL.
#include <string>
#include <vector>

#include "ormandel/dialog/dialog_template.h"
#include "ormandel/dialog/notifications.h"
#include "ormandel/dialog/tree_items.h"
#include "ormandel/dialog/window.h"

namespace ormandel {

class Dialog;

class Control : public Window {
public:
    Control(Dialog& dialog, const ControlTemplate& source);

    ControlKind Kind() const { return source_.kind; }
    const ControlTemplate& Source() const { return source_; }
    Dialog& Owner() const { return dialog_; }
    bool IsDefaultButton() const { return source_.kind == ControlKind::PushButton && (source_.flags & kDefault); }

    // Check box.
    int GetCheck() const { return check_; }
    void SetCheck(int state);

    // Drop-down list.
    int AddString(const std::wstring& text);
    void ResetContent();
    int GetCount() const { return static_cast<int>(items_.size()); }
    const std::vector<std::wstring>& Items() const { return items_; }
    int GetCurSel() const { return selection_; }
    // An index outside the list clears the selection and answers -1.
    int SetCurSel(int index);

    // Trackbar: range 0 to 100 until set, as the Windows trackbar starts.
    void SetRange(int minimum, int maximum);
    int GetRangeMin() const { return minimum_; }
    int GetRangeMax() const { return maximum_; }
    int GetPos() const { return position_; }
    // Clamped into the range.
    void SetPos(int position);
    void SetPageSize(int size);
    int GetPageSize() const { return pageSize_; }
    void SetLineSize(int size) { lineSize_ = size; }
    int GetLineSize() const { return lineSize_; }
    void SetTicFreq(int frequency);
    int GetTicFreq() const { return ticFrequency_; }

    // Tree.
    const TreeItems& Tree() const { return tree_; }
    HTREEITEM InsertItem(const std::wstring& text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT);
    BOOL DeleteAllItems();
    BOOL SetItemData(HTREEITEM item, LPARAM data);
    LPARAM GetItemData(HTREEITEM item) const;
    std::wstring GetItemText(HTREEITEM item) const;
    HTREEITEM GetRootItem() const { return tree_.Root(); }
    HTREEITEM GetChildItem(HTREEITEM item) const { return tree_.FirstChild(item); }
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const { return tree_.NextSibling(item); }
    HTREEITEM GetSelectedItem() const { return selectedItem_; }
    // Selects (caret) and tells the parent TVN_SELCHANGED when the selection
    // changes.
    BOOL SelectItem(HTREEITEM item);
    BOOL Expand(HTREEITEM item, UINT code);
    BOOL GetCheck(HTREEITEM item) const;
    BOOL SetCheck(HTREEITEM item, BOOL checked);
    // Where the last click on the tree landed.
    HTREEITEM HitTestLastClick(UINT* flags) const;

    // The user's actions, reported by the view.
    void Click();                                   // button or check box
    void SelectFromUser(int index);                 // drop-down list
    void SetTextFromUser(const std::wstring& text); // edit box
    void SetPosFromUser(int position);              // trackbar dragged
    void SelectItemFromUser(HTREEITEM item, UINT action);
    void ClickItem(HTREEITEM item, bool onCheckBox);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void TellParentCommand(WORD code);
    LRESULT TellParentNotify(NMHDR& header);
    void Scroll(WORD code, int position);
    bool TrackbarKey(WPARAM key);
    bool TreeKey(WPARAM key);

    Dialog& dialog_;
    const ControlTemplate& source_;
    int check_ = BST_UNCHECKED;
    std::vector<std::wstring> items_;
    int selection_ = -1;
    int minimum_ = 0, maximum_ = 100, position_ = 0, pageSize_ = 20, lineSize_ = 1, ticFrequency_ = 1;
    TreeItems tree_;
    HTREEITEM selectedItem_ = TVI_ROOT;
    HTREEITEM lastClickItem_ = TVI_ROOT;
    UINT lastClickFlags_ = TVHT_NOWHERE;
};

} // namespace ormandel
