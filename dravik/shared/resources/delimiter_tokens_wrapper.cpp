#include "dravik/shared/resources/delimiter_tokens_wrapper.h"

#include "dravik/shared/error/error.h"
#include "dravik/shared/resources/base_wrapper.h"
#include "platform/files/input_file.h"

namespace Dravik {

void CDelimiterTokensWrapper::Load() {
    lists_.clear();
    const kel::xml::LoadStatus status = document_.LoadFile(path_, kel::files::kDataFileBound);
    if (status == kel::xml::LoadStatus::IoError) throw Dravik::CError(kCanNotLoadXml, path_, document_.LastError());
    if (status != kel::xml::LoadStatus::Ok) throw Dravik::CError(kCanNotLoadXml);
    std::vector<kel::xml::XmlNode> children = document_.DocumentElement().ChildNodes();
    if (children.size() < 3) {
        document_.Clear();
        throw Dravik::CError(kCanNotLoadXml);
    }
    for (size_t i = 0; i < 3; ++i) lists_.push_back(children[i].ChildNodes());
}

void CDelimiterTokensWrapper::Release() {
    lists_.clear();
    document_.Clear();
}

} // namespace Dravik
