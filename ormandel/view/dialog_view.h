#pragma once
// The Qt widgets of one model dialog, built from its template: dialog units
// to pixels by the font's metrics, right-to-left-layout templates mirrored and
// laid out right to left, labels as buddies of their controls and the source
// of their accessible names. The view shows the model's state as it changes
// and turns Qt's signals and keys into the model's notifications; it never
// changes a control's state itself.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <map>

#include "ormandel/dialog/dialog.h"
#include "ormandel/view/dialog_units.h"

class QTreeWidgetItem;

namespace ormandel {

class QtDialogHost;

class DialogView : public QObject, public WindowObserver {
public:
    DialogView(Dialog& dialog, QtDialogHost& host, QWidget* parentWidget);
    ~DialogView() override;

    Dialog& Model() const { return dialog_; }
    QWidget* Widget() const { return widget_; }
    QWidget* WidgetOf(const Window* window) const;
    Control* ControlOf(const QObject* widget) const;
    const DialogUnits& Units() const { return units_; }

    void Changed(Window& window, Change what) override;
    void Destroyed(Window& window) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build();
    QWidget* MakeWidget(Control& control);
    void Connect(Control& control, QWidget* widget);
    void SetBuddies();
    QRect Placement(const Rect& rect) const;
    void SyncControl(Control& control, Change what);
    void SyncTree(Control& control);
    // Enables or disables the control's widget; a focused one disabled keeps
    // the focus waiting for it until it is enabled again.
    void Enable(QWidget* widget, bool enable);
    void PlaceInParent();
    void ScheduleVisibility();
    void ApplyVisibility();
    HTREEITEM ItemOf(Control& control, QTreeWidgetItem* item) const;

    Dialog& dialog_;
    QtDialogHost& host_;
    DialogUnits units_;
    QPointer<QWidget> widget_;
    QPointer<QWidget> parkedFocus_;
    std::map<const Window*, QWidget*> widgets_;
    std::map<const QObject*, Control*> controls_;
    std::map<const Control*, std::map<HTREEITEM, QTreeWidgetItem*>> treeItems_;
    bool syncing_ = false;
    bool visibilityPending_ = false;
    bool activatePending_ = false;
    int reportedVisible_ = -1;
};

} // namespace ormandel
