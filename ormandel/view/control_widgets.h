#pragma once
// The few Qt widgets that must leave a decision to the model: a top-level
// dialog that neither closes on Escape nor on its close box by itself, a check
// box that does not flip itself, and a tree whose boxes only the model ticks.
#include <QCheckBox>
#include <QDialog>
#include <QStyledItemDelegate>
#include <functional>

namespace ormandel {

class Control;
class Dialog;

class TopLevelDialog : public QDialog {
public:
    explicit TopLevelDialog(Dialog& dialog);
    void reject() override {}

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Dialog& dialog_;
};

class ModelCheckBox : public QCheckBox {
public:
    ModelCheckBox(const QString& text, Control& control, QWidget* parent);

protected:
    void nextCheckState() override;
    // As on Windows, the whole control takes the click, not just box and text.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    Control& control_;
};

// Reports clicks on a row (and whether they hit its box) to the tree control
// and never ticks a box itself.
class CheckTreeDelegate : public QStyledItemDelegate {
public:
    // itemAt: the tree item handle a row stands for.
    CheckTreeDelegate(Control& control, std::function<int(const QModelIndex&)> itemAt, QObject* parent);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    Control& control_;
    std::function<int(const QModelIndex&)> itemAt_;
};

} // namespace ormandel
