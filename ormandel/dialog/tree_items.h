#pragma once
// The items of a tree control: text, item data, images, check box and
// expansion, by handle, in insertion order under their parents.
#include <map>
#include <string>
#include <vector>

#include "platform/win/win_types.h"

namespace ormandel {

using HTREEITEM = int;
constexpr HTREEITEM TVI_ROOT = 0; // as a parent: the top level; as a result: no item

struct TreeItem {
    HTREEITEM parent = TVI_ROOT;
    std::wstring text;
    LPARAM data = 0;
    int image = 0;
    int selectedImage = 0;
    bool checked = false;
    bool expanded = false;
    std::vector<HTREEITEM> children;
};

class TreeItems {
public:
    // Appends an item last under parent; TVI_ROOT when the parent is unknown.
    HTREEITEM Insert(const std::wstring& text, int image, int selectedImage, HTREEITEM parent);
    void Clear();

    const TreeItem* Find(HTREEITEM item) const;
    TreeItem* Find(HTREEITEM item);
    size_t Count() const { return items_.size(); }

    HTREEITEM Root() const { return top_.empty() ? TVI_ROOT : top_.front(); }
    HTREEITEM FirstChild(HTREEITEM item) const;
    HTREEITEM NextSibling(HTREEITEM item) const;
    const std::vector<HTREEITEM>& TopLevel() const { return top_; }
    // Every item, parents before their children, in display order.
    std::vector<HTREEITEM> InOrder() const;

private:
    const std::vector<HTREEITEM>& SiblingsOf(HTREEITEM item) const;
    void AppendInOrder(const std::vector<HTREEITEM>& level, std::vector<HTREEITEM>& out) const;

    std::map<HTREEITEM, TreeItem> items_;
    std::vector<HTREEITEM> top_;
    HTREEITEM next_ = 1;
};

} // namespace ormandel
