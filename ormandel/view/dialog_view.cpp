#include "ormandel/view/dialog_view.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>

#include "ormandel/view/combo_accessible.h"
#include "ormandel/view/control_widgets.h"
#include "ormandel/view/key_codes.h"
#include "ormandel/view/model_tree.h"
#include "ormandel/view/qt_dialog_host.h"
#include "ormandel/view/trace.h"
#include "ormandel/view/widget_text.h"

namespace ormandel {

DialogView::DialogView(Dialog& dialog, QtDialogHost& host, QWidget* parentWidget)
    : dialog_(dialog), host_(host), units_(DialogFont(dialog.Source()->fontPoints)) {
    const DialogTemplate& source = *dialog_.Source();
    if (dialog_.IsTopLevel()) {
        auto* top = new TopLevelDialog(dialog_);
        top->SetTitle(ToQt(source.caption));
        top->setFixedSize(units_.X(source.width), units_.Y(source.height));
        widget_ = top;
    } else {
        widget_ = new QWidget(parentWidget);
        widget_->resize(units_.X(source.width), units_.Y(source.height));
        widget_->setAutoFillBackground(true);
        widget_->hide();
    }
    widget_->setFont(DialogFont(source.fontPoints));
    widget_->setObjectName(QStringLiteral("dialog-%1").arg(source.id));
    if (source.rtlLayout || source.rtlReading) widget_->setLayoutDirection(Qt::RightToLeft);
    widget_->installEventFilter(this);
    widgets_[&dialog_] = widget_;
    dialog_.SetObserver(this);
    Build();
}

DialogView::~DialogView() {
    dialog_.SetObserver(nullptr);
    for (const auto& [window, widget] : widgets_)
        if (window != &dialog_) const_cast<Window*>(window)->SetObserver(nullptr);
    delete widget_.data();
}

QWidget* DialogView::WidgetOf(const Window* window) const {
    auto it = widgets_.find(window);
    return it == widgets_.end() ? nullptr : it->second;
}

Control* DialogView::ControlOf(const QObject* widget) const {
    auto it = controls_.find(widget);
    return it == controls_.end() ? nullptr : it->second;
}

HTREEITEM DialogView::ItemOf(Control&, QTreeWidgetItem* item) const {
    return item ? item->data(0, Qt::UserRole).toInt() : TVI_ROOT;
}

void DialogView::SyncControl(Control& control, Change what) {
    QWidget* widget = WidgetOf(&control);
    if (!widget) return;
    QSignalBlocker block(widget);
    bool wasSyncing = syncing_;
    syncing_ = true;
    const std::wstring& text = control.GetWindowText();
    switch (what) {
    case Change::Text:
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            label->setText(label->buddy() ? ToQt(text) : WithoutMnemonic(text));
            if (label->buddy() && NamedByLabel(ControlOf(label->buddy())->Kind()))
                label->buddy()->setAccessibleName(WithoutMnemonic(text));
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            group->setTitle(ToQt(text));
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            button->setText(ToQt(text));
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            if (edit->text() != ToQt(text)) edit->setText(ToQt(text));
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
            if (plain->toPlainText() != ToQt(text)) plain->setPlainText(ToQt(text));
        } else if (control.Kind() == ControlKind::Tree && !text.empty()) {
            // A tree no label names is named by its own text.
            widget->setAccessibleName(WithoutMnemonic(text));
        }
        if (auto* link = dynamic_cast<HyperLinkLabel*>(widget)) link->Sync();
        break;
    case Change::Redraw:
        if (auto* link = dynamic_cast<HyperLinkLabel*>(widget)) link->Sync();
        break;
    case Change::Visible: widget->setVisible(control.GetStyle() & WS_VISIBLE); break;
    case Change::Enabled: Enable(widget, control.IsWindowEnabled()); break;
    case Change::Check:
        if (auto* box = qobject_cast<QCheckBox*>(widget)) box->setChecked(control.GetCheck() == BST_CHECKED);
        break;
    case Change::Items:
    case Change::Selection:
        if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            QStringList items;
            for (const std::wstring& item : control.Items()) items << ToQt(item);
            QStringList shown;
            for (int i = 0; i < combo->count(); ++i) shown << combo->itemText(i);
            if (shown != items) {
                combo->clear();
                combo->addItems(items);
            }
            combo->setCurrentIndex(control.GetCurSel());
            ComboAccessible::TellValue(combo);
        }
        break;
    case Change::Range:
    case Change::Value:
        if (auto* slider = qobject_cast<QSlider*>(widget)) {
            slider->setRange(control.GetRangeMin(), control.GetRangeMax());
            slider->setPageStep(control.GetPageSize());
            slider->setSingleStep(control.GetLineSize());
            slider->setTickInterval(control.GetTicFreq());
            slider->setValue(control.GetPos());
        }
        break;
    case Change::Style:
    case Change::Tree:
        if (control.Kind() == ControlKind::Tree) SyncTree(control);
        break;
    case Change::Focus: widget->setFocus(); break;
    default: break;
    }
    syncing_ = wasSyncing;
}

void DialogView::Enable(QWidget* widget, bool enable) {
    if (!enable && widget->hasFocus()) {
        // Qt would hand the focus to the next control and a screen reader
        // would follow it there; the focus waits for this one instead, as on
        // Windows, where a disabled control keeps it.
        parkedFocus_ = widget;
        widget->clearFocus();
    }
    widget->setEnabled(enable);
    if (enable && parkedFocus_ == widget) {
        parkedFocus_ = nullptr;
        if (!widget->window()->focusWidget() && widget->isVisible()) widget->setFocus(Qt::OtherFocusReason);
    }
}

void DialogView::SyncTree(Control& control) {
    auto* tree = dynamic_cast<ModelTree*>(WidgetOf(&control));
    if (!tree) return;
    const TreeItems& items = control.Tree();
    auto& shown = treeItems_[&control];
    bool stale = false;
    for (const auto& entry : shown) stale = stale || !items.Find(entry.first);
    if (stale) {
        tree->clear();
        shown.clear();
    }
    bool boxes = control.GetStyle() & TVS_CHECKBOXES;
    tree->setRootIsDecorated(control.GetStyle() & TVS_HASLINES);
    for (HTREEITEM handle : items.InOrder()) {
        const TreeItem& item = *items.Find(handle);
        QTreeWidgetItem*& row = shown[handle];
        if (!row) {
            row = item.parent == TVI_ROOT ? new QTreeWidgetItem(tree) : new QTreeWidgetItem(shown[item.parent]);
            row->setData(0, Qt::UserRole, handle);
        }
        row->setText(0, ToQt(item.text));
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // Checkable for the screen reader's sake; only the model ticks a box.
        if (boxes) flags |= Qt::ItemIsUserCheckable;
        row->setFlags(flags);
        if (boxes) {
            const Qt::CheckState check = item.checked ? Qt::Checked : Qt::Unchecked;
            const bool told = row->data(0, Qt::CheckStateRole).isValid();
            if (row->checkState(0) != check || !told) {
                row->setCheckState(0, check);
                if (told) tree->TellChecked(row);
            }
        } else
            row->setData(0, Qt::CheckStateRole, QVariant());
        row->setExpanded(item.expanded);
    }
    // Without a selection the view keeps no current row of its own making,
    // so that the row the focus lands on becomes current (and is the one a
    // screen reader is told has the focus).
    HTREEITEM selected = control.GetSelectedItem();
    tree->ShowSelected(selected != TVI_ROOT ? shown[selected] : nullptr);
}

void DialogView::PlaceInParent() {
    QWidget* parent = widget_->parentWidget();
    if (!parent) return;
    int x = units_.X(dialog_.X());
    auto* frame = dynamic_cast<Control*>(dialog_.GetParent());
    if (frame && frame->Owner().Source() && frame->Owner().Source()->rtlLayout)
        x = parent->width() - x - widget_->width();
    widget_->move(x, units_.Y(dialog_.Y()));
}

void DialogView::ScheduleVisibility() {
    if (visibilityPending_) return;
    visibilityPending_ = true;
    // Shown or hidden once the posted messages of the moment have run, so a
    // window set up and hidden at once is never shown.
    QTimer::singleShot(0, this, [this] { ApplyVisibility(); });
}

void DialogView::ApplyVisibility() {
    visibilityPending_ = false;
    bool visible = dialog_.IsWindow() && (dialog_.GetStyle() & WS_VISIBLE);
    if (visible && !widget_->isVisible()) {
        if (dialog_.IsIconic())
            widget_->showMinimized();
        else
            widget_->show();
    } else if (!visible && widget_->isVisible()) {
        widget_->hide();
    }
    if (visible && activatePending_) {
        activatePending_ = false;
        widget_->raise();
        widget_->activateWindow();
    }
    if (Tracing() && reportedVisible_ != static_cast<int>(visible)) {
        reportedVisible_ = visible;
        Trace("window " + std::to_string(dialog_.TemplateId()) + (visible ? " shown" : " hidden"));
    }
}

void DialogView::Changed(Window& window, Change what) {
    if (&window != &dialog_) {
        if (Control* control = dynamic_cast<Control*>(&window)) SyncControl(*control, what);
        return;
    }
    switch (what) {
    case Change::Visible:
        if (dialog_.IsTopLevel())
            ScheduleVisibility();
        else
            widget_->setVisible(dialog_.GetStyle() & WS_VISIBLE);
        break;
    case Change::Position:
        if (!dialog_.IsTopLevel()) PlaceInParent();
        break;
    case Change::Text:
        if (auto* top = dynamic_cast<TopLevelDialog*>(widget_.data())) top->SetTitle(ToQt(dialog_.GetWindowText()));
        break;
    case Change::Enabled: widget_->setEnabled(dialog_.IsWindowEnabled()); break;
    case Change::Iconic:
        if (widget_->isVisible() && dialog_.IsIconic() != widget_->isMinimized()) {
            if (dialog_.IsIconic())
                widget_->showMinimized();
            else
                widget_->showNormal();
        }
        break;
    case Change::Foreground:
        activatePending_ = true;
        if (dialog_.IsTopLevel()) ScheduleVisibility();
        break;
    case Change::Icon:
        if (dialog_.GetIcon(ICON_SMALL) == IDI_WARNING)
            widget_->setWindowIcon(widget_->style()->standardIcon(QStyle::SP_MessageBoxWarning));
        break;
    default: break;
    }
}

void DialogView::Destroyed(Window& window) {
    if (&window == &dialog_) return;
    if (QWidget* widget = WidgetOf(&window)) {
        controls_.erase(widget);
        if (auto* link = dynamic_cast<HyperLinkLabel*>(widget)) link->Forget();
        // A closing dialog's controls go one by one: hiding the focused one
        // would hand the focus to the next, and a screen reader would hear
        // each of them before the dialog is gone.
        if (widget->hasFocus()) widget->clearFocus();
        widget->hide();
    }
    widgets_.erase(&window);
}

bool DialogView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    // The key reaches the model once, at the widget with the focus (Qt then
    // offers keys nobody took to the parents too).
    QWidget* focus = QApplication::focusWidget();
    Window* target = ControlOf(watched);
    if (!target && watched == widget_) target = &dialog_;
    if (!target || (focus && watched != focus) || (!focus && watched != widget_)) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    WPARAM code = VirtualKeyOf(*key);
    if (!code) return false;
    GuiThread& thread = GuiThread::Current();
    Qt::KeyboardModifiers modifiers = key->modifiers();
    thread.SetModifiers({modifiers.testFlag(Qt::ControlModifier), modifiers.testFlag(Qt::ShiftModifier),
                         modifiers.testFlag(Qt::AltModifier)});
    Message message {target, event->type() == QEvent::KeyPress ? WM_KEYDOWN : WM_KEYUP, code, 0};
    return thread.DispatchInput(message);
}

} // namespace ormandel
