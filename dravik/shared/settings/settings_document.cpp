#include "dravik/shared/settings/settings_document.h"

#include "dravik/shared/error/error.h"
#include "platform/files/input_file.h"
#include "platform/text/format.h"
#include "platform/win/known_folders.h"
#include "platform/xml/xml_document.h"

namespace Dravik {

SettingsDocument SettingsDocument::Read(const std::wstring& path, size_t minItems, const char* who) {
    SettingsDocument doc;
    doc.folder = kel::win::FolderOf(path);

    kel::xml::XmlDocument xml;
    if (xml.LoadFile(path, kel::files::kSettingsDocumentBound) != kel::xml::LoadStatus::Ok)
        throw Dravik::CError(
            kel::text::FormatUtf8(L"Error({}): can not load settings document \"{}\". {}", who, path, xml.LastError()));
    kel::xml::XmlNode list = xml.DocumentElement().FirstChild();
    if (!list.IsNull())
        for (const kel::xml::XmlNode& item : list.ChildNodes()) doc.items.push_back(item.Text());
    if (doc.items.size() < minItems)
        throw Dravik::CError(
            kel::text::FormatUtf8(L"Error({}): settings document \"{}\" lists {} items, {} are needed.", who, path,
                                  doc.items.size(), minItems));
    return doc;
}

} // namespace Dravik
