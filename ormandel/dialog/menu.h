#pragma once
// A menu of the model, as a Windows menu resource loads: items by position,
// each a command with its text, a separator, or a popup with its own items;
// check marks by command and a default item by position.
#include <memory>
#include <string>
#include <vector>

#include "platform/win/win_types.h"

namespace ormandel {

constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT kNoMenuItem = 0xFFFFFFFF;

class Menu {
public:
    struct Item {
        UINT id = 0;       // the command; 0 for a separator or a popup
        std::wstring text; // empty for a separator
        std::shared_ptr<Menu> popup {};
        bool checked = false;
        // An on-off item: it shows (and says) its check mark also when off.
        bool toggle = false;
    };

    Menu() = default;
    explicit Menu(std::vector<Item> items) : items_(std::move(items)) {}

    int GetMenuItemCount() const { return static_cast<int>(items_.size()); }
    // The command at the position; kNoMenuItem for a popup or no item.
    UINT GetMenuItemID(int position) const;
    // The item's text, cut to at most maxCount - 1 characters.
    std::wstring GetMenuString(int position, size_t maxCount) const;
    Menu* GetSubMenu(int position) const;
    // The previous state (MF_CHECKED or MF_UNCHECKED), or kNoMenuItem when no
    // item of this menu has the command.
    UINT CheckMenuItem(UINT id, UINT flags);
    bool IsChecked(UINT id) const;
    BOOL SetDefaultItem(UINT item, BOOL byPosition);
    // The default item's position, or -1.
    int GetDefaultItem() const { return default_; }
    const std::vector<Item>& Items() const { return items_; }

private:
    std::vector<Item> items_;
    int default_ = -1;
};

// The menu resource of that id; an empty menu when there is none.
Menu LoadMenu(int id);

} // namespace ormandel
