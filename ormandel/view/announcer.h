#pragma once
// A window's word to a screen reader about a change away from the focus (the
// drop-down list that a tick in a list switched): a label that takes no room
// and no focus, which a screen reader is told is a notification and hears as
// it appears. The focus stays where it is.
#include <QLabel>

namespace ormandel {

class Announcer : public QLabel {
public:
    // Says the text through the window's announcer, made on first use, once
    // the events of the moment have been told (so that it follows them).
    static void Say(QWidget* window, const QString& text);

private:
    explicit Announcer(QWidget* window);
    void Show(const QString& text);
};

} // namespace ormandel
