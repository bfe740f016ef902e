#pragma once
// The settings program's reader of settings.xml: only the settings folder and
// the letters and punctuation document.
#include <string>

namespace Dravik {

class CXmlSettings {
public:
    CXmlSettings() = default;
    virtual ~CXmlSettings() = default;

    // Throws a text when the document cannot be read or lacks item 1.
    void Load(const std::wstring& path);

    std::wstring folder;
    std::wstring lettersPath;
};

} // namespace Dravik
