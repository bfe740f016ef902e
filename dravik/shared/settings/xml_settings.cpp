#include "dravik/shared/settings/xml_settings.h"

#include "dravik/shared/settings/settings_document.h"

namespace Dravik {

void CXmlSettings::Load(const std::wstring& path) {
    SettingsDocument doc = SettingsDocument::Read(path, 2, "CXmlSettings::Load");
    folder = doc.folder;
    lettersPath = folder + doc.items[1];
}

} // namespace Dravik
