#pragma once
// A dialog of the model, as MFC's CDialog: built from its template, set up by
// OnInitDialog, values moved between controls and members by DoDataExchange
// (UpdateData), run modally (DoModal, until EndDialog) or created as a child
// (the pages). Derived dialogs handle their messages in WindowProc and the
// command and notification handlers; the base handles what Windows' dialog
// manager does: Escape and Enter, WM_CLOSE as IDCANCEL, IDOK and IDCANCEL as
// the end of the dialog.
#include <memory>
#include <vector>

#include "ormandel/dialog/control.h"
#include "ormandel/dialog/dialog_template.h"
#include "ormandel/dialog/window.h"

namespace ormandel {

class DataExchange;

class Dialog : public Window {
public:
    // parent: the window a child dialog sits in, or the owner of a popup.
    Dialog(int templateId, Window* parent);
    Dialog(const DialogTemplate& source, Window* parent);
    ~Dialog() override;

    int TemplateId() const { return source_ ? source_->id : 0; }
    const DialogTemplate* Source() const { return source_; }

    // Creates the window and its controls, shows them through the host, sets
    // the dialog up and runs it until EndDialog; answers EndDialog's result,
    // or -1 when the window could not be created.
    INT_PTR DoModal();
    // Creates the window and its controls and sets it up, without running it
    // (a child dialog, or a modeless one).
    bool Create();
    void EndDialog(INT_PTR result);
    bool Ended() const { return ended_; }
    INT_PTR Result() const { return result_; }

    Control* GetDlgItem(int id) const;
    const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }
    // TRUE: controls to members; FALSE: members to controls.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    // A message box owned by this dialog.
    int MessageBox(const std::wstring& text, const std::wstring& caption, UINT type = MB_OK);

    // Escape and Enter as the dialog manager treats them: IDCANCEL, and the
    // focused push button or else the default button. TRUE when used.
    bool IsDialogMessage(Message& message);
    // The window is this dialog or lies inside it (a page placed in it too).
    bool Contains(const Window* window) const;
    BOOL PreTranslateMessage(Message& message) override;
    BOOL DestroyWindow() override;

protected:
    virtual BOOL OnInitDialog();
    virtual void DoDataExchange(DataExchange& dx);
    // WM_COMMAND; TRUE when handled.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // WM_NOTIFY; TRUE when handled, with the result in *result.
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual void OnOK();
    virtual void OnCancel();
    // Makes a control's object; a dialog whose control needs its own class
    // (a trackbar with its own key handling) returns one here.
    virtual std::unique_ptr<Control> CreateControl(const ControlTemplate& source);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool CreateFromTemplate();

    const DialogTemplate* source_;
    std::vector<std::unique_ptr<Control>> controls_;
    bool attached_ = false;
    bool ended_ = false;
    INT_PTR result_ = 0;
};

} // namespace ormandel
