#include "ormandel/dialog/tree_items.h"

#include <algorithm>

namespace ormandel {

HTREEITEM TreeItems::Insert(const std::wstring& text, int image, int selectedImage, HTREEITEM parent) {
    if (parent != TVI_ROOT && !Find(parent)) return TVI_ROOT;
    HTREEITEM handle = next_++;
    TreeItem item;
    item.parent = parent;
    item.text = text;
    item.image = image;
    item.selectedImage = selectedImage;
    items_[handle] = item;
    (parent == TVI_ROOT ? top_ : items_[parent].children).push_back(handle);
    return handle;
}

void TreeItems::Clear() {
    items_.clear();
    top_.clear();
}

const TreeItem* TreeItems::Find(HTREEITEM item) const {
    auto it = items_.find(item);
    return it == items_.end() ? nullptr : &it->second;
}

TreeItem* TreeItems::Find(HTREEITEM item) {
    auto it = items_.find(item);
    return it == items_.end() ? nullptr : &it->second;
}

HTREEITEM TreeItems::FirstChild(HTREEITEM item) const {
    const TreeItem* found = Find(item);
    return found && !found->children.empty() ? found->children.front() : TVI_ROOT;
}

const std::vector<HTREEITEM>& TreeItems::SiblingsOf(HTREEITEM item) const {
    const TreeItem* found = Find(item);
    if (!found || found->parent == TVI_ROOT) return top_;
    return Find(found->parent)->children;
}

HTREEITEM TreeItems::NextSibling(HTREEITEM item) const {
    if (!Find(item)) return TVI_ROOT;
    const std::vector<HTREEITEM>& siblings = SiblingsOf(item);
    auto it = std::find(siblings.begin(), siblings.end(), item);
    return it != siblings.end() && it + 1 != siblings.end() ? *(it + 1) : TVI_ROOT;
}

void TreeItems::AppendInOrder(const std::vector<HTREEITEM>& level, std::vector<HTREEITEM>& out) const {
    for (HTREEITEM item : level) {
        out.push_back(item);
        AppendInOrder(Find(item)->children, out);
    }
}

std::vector<HTREEITEM> TreeItems::InOrder() const {
    std::vector<HTREEITEM> out;
    AppendInOrder(top_, out);
    return out;
}

} // namespace ormandel
