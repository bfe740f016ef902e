#pragma once
// The character map as the resource set and the token detector hold it: the
// file's path, and the table once InitializeDocument has loaded it.
#include <cstdint>
#include <memory>
#include <string>

#include "dravik/shared/charmap/char_map_table.h"

namespace Dravik {

class CCharMapperWrapper {
public:
    explicit CCharMapperWrapper(std::wstring path) : path_(std::move(path)) {}

    // Loads the file into a new table. Throws "(CCharMapperWrapper::InitializeDocument)
    // Can not load char mapper file" when it cannot be read; the new, empty
    // table stays, so every character then looks up as unlisted.
    void InitializeDocument();
    // The class of code, with its replacement in mapped (0: drop it).
    uint16_t Map(uint32_t code, uint32_t& mapped) const;

    const std::wstring& Path() const { return path_; }

private:
    std::wstring path_;
    std::unique_ptr<CCharMapTable> table_;
};

} // namespace Dravik
