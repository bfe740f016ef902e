#include "dravik/shared/charmap/char_mapper_wrapper.h"

#include "dravik/shared/charmap/char_map_format.h"
#include "dravik/shared/error/error.h"

namespace Dravik {

void CCharMapperWrapper::InitializeDocument() {
    table_ = std::make_unique<CCharMapTable>();
    if (!table_->Load(path_))
        throw Dravik::CError("(CCharMapperWrapper::InitializeDocument) Can not load char mapper file");
}

uint16_t CCharMapperWrapper::Map(uint32_t code, uint32_t& mapped) const {
    if (!table_) {
        mapped = code;
        return CharMap::kUnlistedClass;
    }
    return table_->Lookup(code, mapped);
}

} // namespace Dravik
