#include "dravik/shared/charmap/char_map_table.h"

#include <fstream>
#include <vector>

#include "dravik/shared/charmap/char_map_format.h"
#include "platform/text/utf.h"

namespace Dravik {

bool CCharMapTable::Load(const std::wstring& path) {
    if (path.empty()) return false;
    std::ifstream in(kel::text::WideToUtf8(path), std::ios::binary);
    if (!in) return false;
    Clear();
    unsigned char record[CharMap::kRecordSize];
    size_t records = 0;
    while (in.read(reinterpret_cast<char*>(record), sizeof record)) {
        CharMap::Record r = CharMap::Decode(record);
        // Every class is one printable character; any other value means the
        // file is no map (garbage, or one converted to another encoding), and
        // a map that puts every character in a class no stage knows silences
        // every text.
        if (r.charClass < 0x21 || r.charClass > 0x7E) {
            Clear();
            return false;
        }
        Set(r.code, r.mapped, r.charClass);
        ++records;
    }
    // An empty file, or a folder where the map belongs, maps nothing: every
    // character would be unlisted and no text would ever be read.
    return records > 0;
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
