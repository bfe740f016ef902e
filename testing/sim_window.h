#pragma once
// A simulated target window for tests: it turns the keys it receives into text
// as a window on a Windows keyboard layout would (TranslateMessage): a key-down
// gives the layout's character under the Shift state of the moment, WM_CHAR a
// byte of the ANSI code page, and Alt held over keypad digits the character of
// that code. It also records every message, so the notices sent to a program's
// window can be read back.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/hook/alt_code_composer.h"
#include "platform/hook/key_state.h"
#include "platform/hook/window.h"

namespace kel::testing {

using hook::KeyState;
using hook::LayoutId;
using hook::Window;

struct WindowMessage {
    uint32_t message;
    uint32_t wParam;
    uint32_t lParam;
    bool operator==(const WindowMessage&) const = default;
};

class SimWindow : public Window {
public:
    SimWindow(const KeyState& keys, LayoutId layout);

    LayoutId Layout() const override { return layout_; }
    void OnMessage(uint32_t message, uint32_t wParam, uint32_t lParam) override;

    std::wstring Text() const;
    std::vector<WindowMessage> Messages() const;
    // wParam and lParam of each message with the given id, in order.
    std::vector<std::pair<uint32_t, uint32_t>> MessagesOf(uint32_t message) const;
    void Clear();

private:
    const KeyState& keys_;
    LayoutId layout_;
    mutable std::mutex lock_;
    std::wstring text_;
    std::vector<WindowMessage> messages_;
    hook::AltCodeComposer altCode_;
};

} // namespace kel::testing
