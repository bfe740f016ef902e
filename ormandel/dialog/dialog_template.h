#pragma once
// Dialog templates as data: what a dialog resource holds, transcribed from the
// dialogs' tables. Sizes and positions are in dialog units; the view turns
// them into pixels by the dialog font's metrics.
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "platform/win/win_types.h"

namespace ormandel {

enum class ControlKind {
    Label, // static text
    Frame, // static control that holds child dialogs (the page frame)
    GroupBox,
    PushButton,
    CheckBox, // automatic check box
    DropList, // drop-down list combo box
    Edit,
    RichEdit, // multi-line rich-edit box
    Trackbar,
    Tree,
    Icon,
    Separator, // etched line
};

// Template flags of a control; a control is visible and enabled unless
// flagged otherwise.
enum ControlFlag : unsigned {
    kNoFlags = 0,
    kHidden = 1u << 0,
    kDisabled = 1u << 1,
    kDefault = 1u << 2, // default push button
    kSunken = 1u << 3,  // sunken edge
    kBorder = 1u << 4,
    kClientEdge = 1u << 5,
    kMultiLine = 1u << 6,
    kWantReturn = 1u << 7, // Enter starts a new line
    kReadOnly = 1u << 8,
    kTicksBoth = 1u << 9, // trackbar ticks on both sides
};

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

struct ControlTemplate {
    int id = -1; // -1 for controls no code addresses
    ControlKind kind = ControlKind::Label;
    std::wstring text = {};
    Rect rect = {};
    unsigned flags = kNoFlags;
    std::vector<std::wstring> items = {}; // initial list items
};

enum class DialogKind { Popup, Child };

struct DialogTemplate {
    int id = 0;
    DialogKind kind = DialogKind::Popup;
    std::wstring caption = {};
    int width = 0, height = 0;
    std::wstring fontName = L"Tahoma";
    int fontPoints = 8;
    bool rtlLayout = false;  // mirrored: x runs from the right edge
    bool rtlReading = false; // text reads right to left
    bool appWindow = false;
    bool setForeground = false;
    std::vector<ControlTemplate> controls = {};

    const ControlTemplate* Find(int controlId) const;
};

// The program's templates by id; null for an id no table lists.
const DialogTemplate* FindTemplate(int id);
// Every template, in id order.
std::vector<const DialogTemplate*> AllTemplates();

// The tables of one area of the program (each in its own file), collected by
// FindTemplate.
std::span<const DialogTemplate> MainDialogTemplates();
std::span<const DialogTemplate> PageTemplates();
std::span<const DialogTemplate> SettingsPageTemplates();
std::span<const DialogTemplate> SmallDialogTemplates();

} // namespace ormandel
