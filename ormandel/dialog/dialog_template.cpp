#include "ormandel/dialog/dialog_template.h"

#include <algorithm>

namespace ormandel {

const ControlTemplate* DialogTemplate::Find(int controlId) const {
    for (const ControlTemplate& c : controls)
        if (c.id == controlId) return &c;
    return nullptr;
}

std::vector<const DialogTemplate*> AllTemplates() {
    static const std::vector<const DialogTemplate*> all = [] {
        std::vector<const DialogTemplate*> list;
        for (std::span<const DialogTemplate> table :
             {MainDialogTemplates(), PageTemplates(), SettingsPageTemplates(), SmallDialogTemplates()})
            for (const DialogTemplate& t : table) list.push_back(&t);
        std::sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->id < b->id; });
        return list;
    }();
    return all;
}

const DialogTemplate* FindTemplate(int id) {
    for (const DialogTemplate* t : AllTemplates())
        if (t->id == id) return t;
    return nullptr;
}

} // namespace ormandel
