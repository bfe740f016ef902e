#include "ormandel/main_dialog/pages.h"

namespace ormandel {

Page::Page(int templateId, Window& frame, ProgramSettings& settings)
    : Dialog(templateId, &frame), settings_(settings) {}

void Page::SendPageNotice(WPARAM code) {
    if (Window* main = GuiThread::Current().MainWindow()) main->SendMessage(kPageNotice, code, 0);
}

} // namespace ormandel
