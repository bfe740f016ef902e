#include "testing/sim_window.h"

#include "platform/hook/hook_types.h"
#include "platform/hook/keyboard_layouts.h"

namespace kel::testing {

using namespace kel::hook;

SimWindow::SimWindow(const KeyState& keys, LayoutId layout) : keys_(keys), layout_(layout) {}

void SimWindow::OnMessage(uint32_t message, uint32_t wParam, uint32_t lParam) {
    std::lock_guard<std::mutex> guard(lock_);
    messages_.push_back({message, wParam, lParam});
    bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    bool up = message == WM_KEYUP || message == WM_SYSKEYUP;
    if (message == WM_CHAR) {
        text_ += AnsiCharacter(layout_, static_cast<uint8_t>(wParam & 0xFF));
    } else if (down && keys_.IsHeld(VK_MENU) && IsKeypadDigit(wParam)) {
        altCode_.Digit(wParam);
    } else if (up && wParam == VK_MENU) {
        if (wchar_t c = altCode_.Finish(layout_)) {
            text_ += c;
        }
    } else if (message == WM_KEYDOWN && !keys_.IsHeld(VK_CONTROL) && !keys_.IsHeld(VK_MENU)) {
        if (wchar_t c = LayoutCharacter(layout_, wParam, keys_.IsHeld(VK_SHIFT))) {
            text_ += c;
        }
    }
}

std::wstring SimWindow::Text() const {
    std::lock_guard<std::mutex> guard(lock_);
    return text_;
}

std::vector<WindowMessage> SimWindow::Messages() const {
    std::lock_guard<std::mutex> guard(lock_);
    return messages_;
}

std::vector<std::pair<uint32_t, uint32_t>> SimWindow::MessagesOf(uint32_t message) const {
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<std::pair<uint32_t, uint32_t>> found;
    for (const auto& m : messages_) {
        if (m.message == message) {
            found.emplace_back(m.wParam, m.lParam);
        }
    }
    return found;
}

void SimWindow::Clear() {
    std::lock_guard<std::mutex> guard(lock_);
    text_.clear();
    messages_.clear();
    altCode_.Reset();
}

} // namespace kel::testing
