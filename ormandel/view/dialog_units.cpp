#include "ormandel/view/dialog_units.h"

#include <QFontMetrics>

namespace ormandel {

DialogUnits::DialogUnits(const QFont& font) {
    QFontMetrics metrics(font);
    int width = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    baseX_ = (width / 26 + 1) / 2;
    baseY_ = metrics.height();
}

QRect DialogUnits::ToPixels(const Rect& rect) const {
    return QRect(X(rect.x), Y(rect.y), X(rect.width), Y(rect.height));
}

QFont DialogFont(int points) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(points > 0 ? points : 8);
    return font;
}

} // namespace ormandel
