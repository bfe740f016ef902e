#include "ormandel/dialog/data_exchange.h"

namespace ormandel {

void DDX_CBIndex(DataExchange& dx, int id, int& index) {
    Control* c = dx.Find(id);
    if (!c) return;
    if (dx.SaveAndValidate())
        index = c->GetCurSel();
    else
        c->SetCurSel(index);
}

void DDX_Check(DataExchange& dx, int id, int& value) {
    Control* c = dx.Find(id);
    if (!c) return;
    if (dx.SaveAndValidate())
        value = c->GetCheck();
    else
        c->SetCheck(value);
}

void DDX_Check(DataExchange& dx, int id, bool& value) {
    int state = value ? BST_CHECKED : BST_UNCHECKED;
    DDX_Check(dx, id, state);
    value = state == BST_CHECKED;
}

void DDX_Slider(DataExchange& dx, int id, int& value) {
    Control* c = dx.Find(id);
    if (!c) return;
    if (dx.SaveAndValidate())
        value = c->GetPos();
    else
        c->SetPos(value);
}

void DDX_Text(DataExchange& dx, int id, std::wstring& value) {
    Control* c = dx.Find(id);
    if (!c) return;
    if (dx.SaveAndValidate())
        value = c->GetWindowText();
    else
        c->SetWindowText(value);
}

} // namespace ormandel
