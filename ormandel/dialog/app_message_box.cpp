#include "ormandel/dialog/app_message_box.h"

#include "ormandel/dialog/gui_thread.h"

namespace ormandel {

int AppMessageBox(const std::wstring& text, UINT type) {
    GuiThread& thread = GuiThread::Current();
    return thread.Boxes() ? thread.Boxes()->Show(thread.MainWindow(), text, thread.ProgramName(), type) : IDOK;
}

} // namespace ormandel
