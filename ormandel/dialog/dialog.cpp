#include "ormandel/dialog/dialog.h"

#include "ormandel/dialog/data_exchange.h"

namespace ormandel {
namespace {

DWORD StyleOf(const DialogTemplate& source) { return source.kind == DialogKind::Child ? WS_CHILD : WS_POPUP; }

DWORD ExStyleOf(const DialogTemplate& source) {
    DWORD exStyle = 0;
    if (source.rtlLayout) exStyle |= WS_EX_LAYOUTRTL;
    if (source.rtlReading) exStyle |= WS_EX_RTLREADING;
    if (source.appWindow) exStyle |= WS_EX_APPWINDOW;
    return exStyle;
}

// The focused control keeps Enter when it asks for it (an edit box that
// starts a new line, a link that opens).
bool WantsEnter(Control* control) {
    return control && (control->SendMessage(WM_GETDLGCODE, VK_RETURN) & DLGC_WANTALLKEYS);
}

} // namespace

Dialog::Dialog(int templateId, Window* parent) : Window(parent, 0), source_(FindTemplate(templateId)) {}

Dialog::Dialog(const DialogTemplate& source, Window* parent) : Window(parent, 0), source_(&source) {}

Dialog::~Dialog() {
    if (attached_)
        if (DialogHost* host = GuiThread::Current().Host()) host->Detach(*this);
    controls_.clear();
}

bool Dialog::CreateFromTemplate() {
    if (!source_ || IsWindow()) return false;
    CreateWindowState(StyleOf(*source_), ExStyleOf(*source_), source_->caption);
    for (const ControlTemplate& c : source_->controls) controls_.push_back(CreateControl(c));
    if (DialogHost* host = GuiThread::Current().Host()) {
        host->Attach(*this);
        attached_ = true;
    }
    return true;
}

std::unique_ptr<Control> Dialog::CreateControl(const ControlTemplate& source) {
    return std::make_unique<Control>(*this, source);
}

INT_PTR Dialog::DoModal() {
    ended_ = false;
    if (!CreateFromTemplate()) return -1;
    SendMessage(WM_INITDIALOG);
    if (!ended_) {
        ShowWindow(SW_SHOWNORMAL);
        if (DialogHost* host = GuiThread::Current().Host()) host->RunModalLoop(*this);
    }
    DestroyWindow();
    return result_;
}

bool Dialog::Create() {
    ended_ = false;
    if (!CreateFromTemplate()) return false;
    SendMessage(WM_INITDIALOG);
    return IsWindow();
}

void Dialog::EndDialog(INT_PTR result) {
    result_ = result;
    ended_ = true;
}

Control* Dialog::GetDlgItem(int id) const {
    for (const auto& c : controls_)
        if (c->GetDlgCtrlID() == id && c->IsWindow()) return c.get();
    return nullptr;
}

BOOL Dialog::UpdateData(BOOL saveAndValidate) {
    DataExchange dx(*this, saveAndValidate);
    DoDataExchange(dx);
    return TRUE;
}

int Dialog::MessageBox(const std::wstring& text, const std::wstring& caption, UINT type) {
    MessageBoxes* boxes = GuiThread::Current().Boxes();
    return boxes ? boxes->Show(this, text, caption, type) : IDOK;
}

bool Dialog::Contains(const Window* window) const {
    for (; window; window = window->GetParent())
        if (window == this) return true;
    return false;
}

bool Dialog::IsDialogMessage(Message& message) {
    if (message.message != WM_KEYDOWN) return false;
    Window* focused = GuiThread::Current().Focus();
    Control* focus = Contains(focused) ? dynamic_cast<Control*>(focused) : nullptr;
    if (message.wParam == VK_ESCAPE) {
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return true;
    }
    if (message.wParam == VK_RETURN && !WantsEnter(focus)) {
        Control* button = focus && focus->Kind() == ControlKind::PushButton ? focus : nullptr;
        for (const auto& c : controls_)
            if (!button && c->IsDefaultButton()) button = c.get();
        int id = button ? button->GetDlgCtrlID() : IDOK;
        // A page's button belongs to the page, which handles its command.
        Window& target = button ? static_cast<Window&>(button->Owner()) : *this;
        if (!button || button->IsWindowEnabled())
            target.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                               reinterpret_cast<LPARAM>(button));
        return true;
    }
    return false;
}

BOOL Dialog::PreTranslateMessage(Message& message) {
    // A page leaves the keys to the dialog it is placed in, whose manager
    // looks at every control inside it, the pages' too: Enter anywhere in a
    // page presses the main dialog's default button.
    if (!IsTopLevel()) return FALSE;
    return Contains(message.window) && IsDialogMessage(message);
}

BOOL Dialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void Dialog::DoDataExchange(DataExchange&) {}

BOOL Dialog::OnCommand(WPARAM wParam, LPARAM) {
    switch (LOWORD(wParam)) {
    case IDOK: OnOK(); return TRUE;
    case IDCANCEL: OnCancel(); return TRUE;
    default: return FALSE;
    }
}

BOOL Dialog::OnNotify(WPARAM, LPARAM, LRESULT*) { return FALSE; }

void Dialog::OnOK() {
    if (UpdateData(TRUE)) EndDialog(IDOK);
}

void Dialog::OnCancel() { EndDialog(IDCANCEL); }

LRESULT Dialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog();
    case WM_COMMAND: OnCommand(wParam, lParam); return 0;
    case WM_NOTIFY: {
        LRESULT result = 0;
        OnNotify(wParam, lParam, &result);
        return result;
    }
    case WM_CLOSE:
        // The dialog manager turns the close box into Cancel.
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return 0;
    default: return Window::WindowProc(message, wParam, lParam);
    }
}

BOOL Dialog::DestroyWindow() {
    if (!IsWindow()) return FALSE;
    BOOL result = Window::DestroyWindow();
    if (attached_) {
        if (DialogHost* host = GuiThread::Current().Host()) host->Detach(*this);
        attached_ = false;
    }
    controls_.clear();
    return result;
}

} // namespace ormandel
