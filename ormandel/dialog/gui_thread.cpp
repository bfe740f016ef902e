#include "ormandel/dialog/gui_thread.h"

#include <algorithm>

#include "ormandel/dialog/window.h"

namespace ormandel {

GuiThread& GuiThread::Current() {
    static GuiThread thread;
    return thread;
}

bool GuiThread::WalkPreTranslateTree(Message& message) {
    for (Window* w = message.window; w; w = w->GetParent()) {
        if (w->PreTranslateMessage(message)) return true;
        if (w->IsTopLevel()) break;
    }
    return false;
}

bool GuiThread::PreTranslate(Message& message) {
    return preTranslate_ ? preTranslate_(message) : WalkPreTranslateTree(message);
}

void GuiThread::Post(const Message& message) {
    bool wasEmpty = queue_.empty();
    queue_.push_back(message);
    if (wasEmpty && wake_) wake_();
}

void GuiThread::DispatchPending() {
    while (!queue_.empty()) {
        Message message = queue_.front();
        queue_.pop_front();
        if (!message.window || !message.window->IsWindow()) continue;
        if (!PreTranslate(message)) message.window->SendMessage(message.message, message.wParam, message.lParam);
    }
}

void GuiThread::Forget(Window* window) {
    std::erase_if(queue_, [window](const Message& m) { return m.window == window; });
    if (focus_ == window) focus_ = nullptr;
    if (mainWindow_ == window) mainWindow_ = nullptr;
}

bool GuiThread::DispatchInput(Message& message) {
    if (!message.window || !message.window->IsWindow()) return false;
    if (PreTranslate(message)) return true;
    bool saved = inputHandled_;
    inputHandled_ = false;
    message.window->SendMessage(message.message, message.wParam, message.lParam);
    bool handled = inputHandled_;
    inputHandled_ = saved;
    return handled;
}

Message GuiThread::ExchangeCurrentMessage(const Message& message) {
    Message old = current_;
    current_ = message;
    return old;
}

void GuiThread::Reset() { *this = GuiThread(); }

} // namespace ormandel
