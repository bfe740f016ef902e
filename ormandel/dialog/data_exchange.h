#pragma once
// MFC's dialog data exchange: one DoDataExchange serves both directions.
// Saving reads the controls into the members; loading shows the members in
// the controls, with the controls' own limits (a list index outside the list
// clears the selection and later reads back as -1; a trackbar clamps to its
// range).
#include <string>

#include "ormandel/dialog/dialog.h"

namespace ormandel {

class DataExchange {
public:
    DataExchange(Dialog& dialog, bool saveAndValidate) : dialog_(dialog), save_(saveAndValidate) {}
    bool SaveAndValidate() const { return save_; }
    Dialog& Owner() const { return dialog_; }
    // The control with the id; null when the dialog has none.
    Control* Find(int id) const { return dialog_.GetDlgItem(id); }

private:
    Dialog& dialog_;
    bool save_;
};

// Binds a member to the control (the control's own class, when it has one).
template <typename T>
void DDX_Control(DataExchange& dx, int id, T*& member) {
    member = dynamic_cast<T*>(dx.Find(id));
}

void DDX_CBIndex(DataExchange& dx, int id, int& index);
void DDX_Check(DataExchange& dx, int id, int& value);
void DDX_Check(DataExchange& dx, int id, bool& value);
void DDX_Slider(DataExchange& dx, int id, int& value);
void DDX_Text(DataExchange& dx, int id, std::wstring& value);

} // namespace ormandel
