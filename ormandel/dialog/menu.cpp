#include "ormandel/dialog/menu.h"

namespace ormandel {

UINT Menu::GetMenuItemID(int position) const {
    if (position < 0 || position >= GetMenuItemCount() || items_[position].popup) return kNoMenuItem;
    return items_[position].id;
}

std::wstring Menu::GetMenuString(int position, size_t maxCount) const {
    if (position < 0 || position >= GetMenuItemCount() || maxCount == 0) return {};
    return items_[position].text.substr(0, maxCount - 1);
}

Menu* Menu::GetSubMenu(int position) const {
    if (position < 0 || position >= GetMenuItemCount()) return nullptr;
    return items_[position].popup.get();
}

UINT Menu::CheckMenuItem(UINT id, UINT flags) {
    for (Item& item : items_)
        if (!item.popup && !item.text.empty() && item.id == id) {
            UINT previous = item.checked ? MF_CHECKED : MF_UNCHECKED;
            item.checked = (flags & MF_CHECKED) != 0;
            return previous;
        }
    return kNoMenuItem;
}

bool Menu::IsChecked(UINT id) const {
    for (const Item& item : items_)
        if (!item.popup && item.id == id) return item.checked;
    return false;
}

BOOL Menu::SetDefaultItem(UINT item, BOOL byPosition) {
    if (!byPosition) {
        for (size_t i = 0; i < items_.size(); ++i)
            if (!items_[i].popup && items_[i].id == item) {
                default_ = static_cast<int>(i);
                return TRUE;
            }
        return FALSE;
    }
    if (item >= items_.size()) return FALSE;
    default_ = static_cast<int>(item);
    return TRUE;
}

} // namespace ormandel
