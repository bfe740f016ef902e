// Building a dialog's widgets from its template.
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTextDocument>
#include <QTextOption>
#include <QTreeWidget>

#include "ormandel/controls/x_hyperlink.h"
#include "ormandel/view/combo_accessible.h"
#include "ormandel/view/control_widgets.h"
#include "ormandel/view/dialog_view.h"
#include "ormandel/view/model_tree.h"
#include "ormandel/view/widget_text.h"

namespace ormandel {
namespace {

bool TakesFocus(ControlKind kind) {
    switch (kind) {
    case ControlKind::PushButton:
    case ControlKind::CheckBox:
    case ControlKind::DropList:
    case ControlKind::Edit:
    case ControlKind::RichEdit:
    case ControlKind::Trackbar:
    case ControlKind::Tree: return true;
    default: return false;
    }
}

} // namespace

QRect DialogView::Placement(const Rect& rect) const {
    Rect r = rect;
    if (dialog_.Source()->rtlLayout) r.x = dialog_.Source()->width - rect.x - rect.width;
    return units_.ToPixels(r);
}

void DialogView::Build() {
    for (const auto& control : dialog_.Controls()) {
        QWidget* widget = MakeWidget(*control);
        widget->setObjectName(QString::number(control->GetDlgCtrlID()));
        QRect place = Placement(control->Source().rect);
        if (control->Kind() == ControlKind::DropList) place.setHeight(widget->sizeHint().height());
        widget->setGeometry(place);
        widget->installEventFilter(this);
        widgets_[control.get()] = widget;
        controls_[widget] = control.get();
        control->SetObserver(this);
        Connect(*control, widget);
    }
    for (const auto& control : dialog_.Controls())
        if (control->Kind() == ControlKind::GroupBox) widgets_[control.get()]->lower();
    SetBuddies();
    for (const auto& control : dialog_.Controls())
        for (Change what : {Change::Text, Change::Enabled, Change::Visible, Change::Check, Change::Items, Change::Range,
                            Change::Value, Change::Tree, Change::Redraw})
            SyncControl(*control, what);
}

QWidget* DialogView::MakeWidget(Control& control) {
    const ControlTemplate& source = control.Source();
    if (auto* link = dynamic_cast<CXHyperLink*>(&control)) return new HyperLinkLabel(*link, widget_);
    switch (control.Kind()) {
    case ControlKind::Label:
    case ControlKind::Icon: {
        auto* label = new QLabel(widget_);
        // A static text control breaks its lines at blanks to fit its width.
        label->setWordWrap(control.Kind() == ControlKind::Label);
        if (source.flags & kSunken) {
            label->setFrameShape(QFrame::Panel);
            label->setFrameShadow(QFrame::Sunken);
        }
        return label;
    }
    case ControlKind::Frame: return new QWidget(widget_);
    case ControlKind::GroupBox: return new QGroupBox(widget_);
    case ControlKind::PushButton: {
        auto* button = new QPushButton(widget_);
        button->setAutoDefault(false);
        return button;
    }
    case ControlKind::CheckBox: return new ModelCheckBox(QString(), control, widget_);
    case ControlKind::DropList: return new QComboBox(widget_);
    case ControlKind::Edit:
        if (!(source.flags & kMultiLine)) {
            auto* edit = new QLineEdit(widget_);
            edit->setReadOnly(source.flags & kReadOnly);
            return edit;
        }
        [[fallthrough]];
    case ControlKind::RichEdit: {
        auto* edit = new QPlainTextEdit(widget_);
        edit->setReadOnly(source.flags & kReadOnly);
        // Read-only text still takes a caret that the arrows move, so a
        // screen reader reads it line by line.
        if (edit->isReadOnly()) edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        edit->setTabChangesFocus(true);
        if (dialog_.Source()->rtlReading) {
            // A right-to-left reading box: every paragraph right to left from
            // the right edge, also one that starts with a Latin word.
            QTextOption option = edit->document()->defaultTextOption();
            option.setTextDirection(Qt::RightToLeft);
            option.setAlignment(Qt::AlignRight);
            edit->document()->setDefaultTextOption(option);
        }
        return edit;
    }
    case ControlKind::Trackbar: {
        auto* slider = new QSlider(Qt::Horizontal, widget_);
        if (source.flags & kTicksBoth) slider->setTickPosition(QSlider::TicksBothSides);
        return slider;
    }
    case ControlKind::Tree: {
        auto* tree = new ModelTree(widget_);
        tree->setHeaderHidden(true);
        tree->setColumnCount(1);
        tree->setItemDelegate(new CheckTreeDelegate(
            control, [](const QModelIndex& index) { return index.data(Qt::UserRole).toInt(); }, tree));
        tree->SetToggle(
            [&control](QTreeWidgetItem* row) { control.ClickItem(row->data(0, Qt::UserRole).toInt(), true); });
        return tree;
    }
    case ControlKind::Separator: {
        auto* line = new QFrame(widget_);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        return line;
    }
    }
    return new QWidget(widget_);
}

void DialogView::Connect(Control& control, QWidget* widget) {
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
        connect(button, &QPushButton::clicked, this, [&control] { control.Click(); });
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        connect(combo, qOverload<int>(&QComboBox::activated), this,
                [&control](int index) { control.SelectFromUser(index); });
        connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), this,
                [combo] { ComboAccessible::TellValue(combo); });
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        connect(edit, &QLineEdit::textEdited, this,
                [&control](const QString& text) { control.SetTextFromUser(text.toStdWString()); });
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(widget)) {
        connect(text, &QPlainTextEdit::textChanged, this, [this, &control, text] {
            if (!syncing_) control.SetTextFromUser(text->toPlainText().toStdWString());
        });
    } else if (auto* slider = qobject_cast<QSlider*>(widget)) {
        connect(slider, &QSlider::valueChanged, this, [this, &control](int value) {
            if (!syncing_) control.SetPosFromUser(value);
        });
    } else if (auto* tree = qobject_cast<QTreeWidget*>(widget)) {
        connect(tree, &QTreeWidget::currentItemChanged, this, [this, &control](QTreeWidgetItem* item) {
            if (syncing_ || !item) return;
            UINT action = QApplication::mouseButtons() != Qt::NoButton ? TVC_BYMOUSE : TVC_BYKEYBOARD;
            control.SelectItemFromUser(ItemOf(control, item), action);
        });
        connect(tree, &QTreeWidget::itemExpanded, this, [this, &control](QTreeWidgetItem* item) {
            if (!syncing_) control.Expand(ItemOf(control, item), TVE_EXPAND);
        });
        connect(tree, &QTreeWidget::itemCollapsed, this, [this, &control](QTreeWidgetItem* item) {
            if (!syncing_) control.Expand(ItemOf(control, item), TVE_COLLAPSE);
        });
    }
}

void DialogView::SetBuddies() {
    const auto& controls = dialog_.Controls();
    for (size_t i = 0; i + 1 < controls.size(); ++i) {
        Control& label = *controls[i];
        Control& next = *controls[i + 1];
        if (label.Kind() != ControlKind::Label || label.GetWindowText().empty() || !TakesFocus(next.Kind())) continue;
        static_cast<QLabel*>(widgets_[&label])->setBuddy(widgets_[&next]);
        if (NamedByLabel(next.Kind())) widgets_[&next]->setAccessibleName(WithoutMnemonic(label.GetWindowText()));
    }
}

} // namespace ormandel
