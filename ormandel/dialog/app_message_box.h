#pragma once
// An application message box (MFC's AfxMessageBox): owned by the main
// window, captioned with the program's name.
#include <string>

#include "ormandel/dialog/win_messages.h"

namespace ormandel {

int AppMessageBox(const std::wstring& text, UINT type = MB_OK);

} // namespace ormandel
