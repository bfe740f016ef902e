#include "dravik/shared/charmap/char_map_table.h"

#include <vector>

#include "dravik/shared/charmap/char_map_format.h"
#include "platform/files/input_file.h"
#include "platform/text/utf.h"

namespace Dravik {

bool CCharMapTable::Load(const std::wstring& path, std::string& why) {
    Clear();
    if (path.empty()) {
        why = "no file was named";
        return false;
    }
    const kel::files::InputFile file = kel::files::ReadInputFile(kel::text::WideToUtf8(path), kel::files::kDataFileBound);
    if (!file.Read()) {
        why = file.problem;
        return false;
    }
    const std::string& bytes = file.bytes;
    if (bytes.empty() || bytes.size() % CharMap::kRecordSize != 0) {
        why = bytes.empty() ? "it holds no records"
                            : "its " + std::to_string(bytes.size()) + " bytes are not whole records of " +
                                  std::to_string(CharMap::kRecordSize);
        return false;
    }
    for (size_t at = 0; at < bytes.size(); at += CharMap::kRecordSize) {
        const CharMap::Record r = CharMap::Decode(reinterpret_cast<const unsigned char*>(bytes.data() + at));
        if (r.charClass < 0x21 || r.charClass > 0x7E) {
            Clear();
            why = "record " + std::to_string(at / CharMap::kRecordSize + 1) + " has the class " +
                  std::to_string(r.charClass) + ", not one printable character";
            return false;
        }
        Set(r.code, r.mapped, r.charClass);
    }
    return true;
}

void CCharMapTable::Set(uint16_t code, uint16_t mapped, uint16_t charClass) {
    std::unique_ptr<Page>& page = pages_[code >> 8];
    if (!page) page = std::make_unique<Page>();
    (*page)[code & 0xFF] = Entry {mapped, charClass};
}

uint16_t CCharMapTable::Lookup(uint32_t code, uint32_t& mapped) const {
    mapped = code;
    if (code > CharMap::kMaxCode) return CharMap::kUnlistedClass;
    const std::unique_ptr<Page>& page = pages_[code >> 8];
    if (!page) return CharMap::kUnlistedClass;
    const std::optional<Entry>& entry = (*page)[code & 0xFF];
    if (!entry) return CharMap::kUnlistedClass;
    mapped = entry->mapped;
    return entry->charClass;
}

void CCharMapTable::Clear() {
    for (auto& page : pages_) page.reset();
}

} // namespace Dravik
