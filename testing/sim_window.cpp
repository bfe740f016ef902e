#include "testing/sim_window.h"

#include "platform/hook/hook_types.h"
#include "testing/keyboard_layouts.h"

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
    } else if (down && keys_.IsHeld(VK_MENU) && wParam >= VK_NUMPAD0 && wParam <= VK_NUMPAD9) {
        altDigits_ += static_cast<char>('0' + (wParam - VK_NUMPAD0));
    } else if (up && wParam == VK_MENU) {
        // Alt released after keypad digits: a leading 0 asks for the ANSI code
        // page; without it codes above 127 would be the OEM code page, unknown here.
        if (!altDigits_.empty()) {
            unsigned code = 0;
            for (char digit : altDigits_) {
                code = (code * 10 + static_cast<unsigned>(digit - '0')) & 0xFF;
            }
            if (altDigits_[0] == '0' || code < 0x80) {
                text_ += AnsiCharacter(layout_, static_cast<uint8_t>(code));
            } else {
                text_ += L'\uFFFD';
            }
        }
        altDigits_.clear();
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
    altDigits_.clear();
}

} // namespace kel::testing
