#pragma once
// The few Qt widgets that must leave a decision to the model: a top-level
// dialog that neither closes on Escape nor on its close box by itself, a check
// box that does not flip itself, the delegate of a tree whose boxes only the
// model ticks (ModelTree), and a web link whose look, clicks and keys are the
// model's.
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QStyledItemDelegate>
#include <functional>

namespace ormandel {

class Control;
class CXHyperLink;
class Dialog;

class TopLevelDialog : public QDialog {
public:
    explicit TopLevelDialog(Dialog& dialog);
    void reject() override {}
    // The model shows the window, not minimized; Qt follows only once the
    // messages of the moment have run.
    bool ShownByModel() const;
    // The title, also while the window is minimized (Qt then names a window
    // by its icon text).
    void SetTitle(const QString& title);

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

// Shows a link in the colour, font, cursor and tooltip the model gives it,
// fitted to its text when the model asks, takes the focus when the model
// makes it a tab stop, and reports the pointer and clicks. Its keys reach the
// model through the dialog's view; screen readers see a link
// (LinkAccessible).
class HyperLinkLabel : public QLabel {
public:
    HyperLinkLabel(CXHyperLink& link, QWidget* parent);
    void Sync();
    // The model's control is gone; the widget no longer reports to it.
    void Forget() { link_ = nullptr; }
    const CXHyperLink* Link() const { return link_; }
    // Opens the link as a click does (a screen reader's action).
    void Activate();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CXHyperLink* link_;
};

} // namespace ormandel
