#pragma once
// Realises the model's dialogs as Qt widgets and runs Qt's event loop for
// them; also wakes the model's message queue, tells it where the focus went,
// and has Qt's accessibility present the view's own widgets.
#include <QObject>
#include <map>
#include <memory>

#include "ormandel/dialog/services.h"
#include "ormandel/view/dialog_view.h"

namespace ormandel {

class QtDialogHost : public DialogHost {
public:
    // Needs the QApplication; installs itself in the GUI thread.
    QtDialogHost();
    ~QtDialogHost() override;

    void Attach(Dialog& dialog) override;
    void RunModalLoop(Dialog& dialog) override;
    void Detach(Dialog& dialog) override;

    DialogView* ViewOf(const Dialog& dialog) const;
    // The widget that shows a window of any attached dialog.
    QWidget* WidgetOf(const Window* window) const;
    Control* ControlOf(const QObject* widget) const;

private:
    QObject context_;
    std::map<const Dialog*, std::unique_ptr<DialogView>> views_;
};

} // namespace ormandel
