#pragma once
// Reading settings.xml: its document element's first child holds the items as
// its child nodes; only their position and text count.
#include <string>
#include <vector>

namespace Dravik {

struct SettingsDocument {
    std::wstring folder;             // the document's folder, ending in a separator
    std::vector<std::wstring> items; // the item texts in order

    // Throws a text naming the problem when the document cannot be loaded or
    // holds fewer than minItems items.
    static SettingsDocument Read(const std::wstring& path, size_t minItems, const char* who);
};

} // namespace Dravik
