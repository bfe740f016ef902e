#include "dravik/shared/resources/base_wrapper.h"

#include "platform/files/input_file.h"

namespace Dravik {

CBaseWrapper::CBaseWrapper(const std::wstring& path) {
    const kel::xml::LoadStatus status = document.LoadFile(path, kel::files::kDataFileBound);
    if (status == kel::xml::LoadStatus::IoError) throw Dravik::CError(kCanNotLoadXml, path, document.LastError());
    if (status != kel::xml::LoadStatus::Ok) Reject();
}

} // namespace Dravik
