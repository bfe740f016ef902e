#include "dravik/shared/charmap/char_mapper_wrapper.h"

#include "dravik/shared/charmap/char_map_format.h"
#include "dravik/shared/error/error.h"
#include "platform/text/utf.h"

namespace Dravik {

void CCharMapperWrapper::InitializeDocument() {
    table_ = std::make_unique<CCharMapTable>();
    std::string why;
    if (!table_->Load(path_, why))
        throw Dravik::CError("(CCharMapperWrapper::InitializeDocument) Can not load char mapper file " +
                             kel::text::WideToUtf8(path_) + ": " + why);
}

uint16_t CCharMapperWrapper::Map(uint32_t code, uint32_t& mapped) const {
    if (!table_) {
        mapped = code;
        return CharMap::kUnlistedClass;
    }
    return table_->Lookup(code, mapped);
}

} // namespace Dravik
