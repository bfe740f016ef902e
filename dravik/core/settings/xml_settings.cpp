#include "dravik/core/settings/xml_settings.h"

#include "dravik/core/settings/settings_document.h"

namespace Dravik {

void CXmlSettings::Load(const std::wstring& path) {
    SettingsDocument doc = SettingsDocument::Read(path, 2, "CXmlSettings::Load");
    folder = doc.folder;
    lettersPath = folder + doc.items[1];
}

} // namespace Dravik
