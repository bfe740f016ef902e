#pragma once
// Dialog units to pixels by the dialog font's metrics, as Windows converts
// them: a horizontal unit is a quarter of the font's average character width
// and a vertical unit an eighth of its height.
#include <QFont>
#include <QRect>

#include "ormandel/dialog/dialog_template.h"

namespace ormandel {

class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);
    int X(int units) const { return (units * baseX_ + 2) / 4; }
    int Y(int units) const { return (units * baseY_ + 4) / 8; }
    QRect ToPixels(const Rect& rect) const;
    int BaseX() const { return baseX_; }
    int BaseY() const { return baseY_; }

private:
    int baseX_;
    int baseY_;
};

// The font the dialogs are drawn in, standing for the templates' Tahoma and
// MS Shell Dlg: DejaVu Sans, which holds the Persian letters.
QFont DialogFont(int points);

} // namespace ormandel
