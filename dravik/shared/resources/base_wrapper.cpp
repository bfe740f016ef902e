#include "dravik/shared/resources/base_wrapper.h"

namespace Dravik {

CBaseWrapper::CBaseWrapper(const std::wstring& path) {
    if (document.LoadFile(path) != kel::xml::LoadStatus::Ok) Reject();
}

} // namespace Dravik
