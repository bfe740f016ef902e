#pragma once
// The program around Tavu on an X11 desktop, in the place of the braille
// keyboard program that loads it on Windows: it creates the shared state
// (braille mode, language, its notify window), puts the process's desktop
// over the X display, loads libtavu.so and installs its hook, and keeps the
// keys braille mode needs taken from the other windows while the mode is on.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "apps/braille-keyboard/braille_options.h"
#include "platform/hook/hook_types.h"
#include "platform/hook/shared_block.h"
#include "platform/hook/window.h"
#include "platform/hook/x11/x11_desktop.h"
#include "tavu/braille_shared_state.h"

namespace braille {

class BrailleHost {
public:
    BrailleHost() = default;
    ~BrailleHost();
    BrailleHost(const BrailleHost&) = delete;
    BrailleHost& operator=(const BrailleHost&) = delete;

    // Everything up and the hook installed; false, with the reason in error,
    // when something could not be had (what was set up is taken down again).
    bool Start(const BrailleOptions& options, const std::string& libraryPath, std::string& error);
    // Removes the hook, gives every key back and removes the shared state.
    void Stop();

    // Called when the connection to the display is lost.
    void SetOnLost(std::function<void()> onLost) { onLost_ = std::move(onLost); }

private:
    // The name the library opens the shared state by.
    static constexpr const char* kBlockName = "Kestrip";

    // The braille program's window: it receives the notices.
    class NotifyWindow : public kel::hook::Window {
    public:
        explicit NotifyWindow(BrailleHost& host) : host_(host) {}
        kel::hook::LayoutId Layout() const override { return 0; }
        void OnMessage(uint32_t message, uint32_t wParam, uint32_t lParam) override;

    private:
        BrailleHost& host_;
    };

    void OnModeChange(uint32_t mode);
    kel::hook::HookVerdict WatchInsert(const kel::hook::KeyEvent& event);
    void UpdateGrabs(); // lock_ held
    kel::hook::LayoutId TypingLayout();
    bool SetField(size_t offset, uint32_t value) const;

    std::unique_ptr<kel::hook::SharedBlockOwner> block_;
    tavu::BrailleSharedState shared_ {kBlockName};
    std::unique_ptr<kel::hook::x11::X11Desktop> x11_;
    NotifyWindow window_ {*this};
    kel::hook::WindowId windowId_ = 0;
    kel::hook::HookHandle insertWatch_ = 0;
    void* library_ = nullptr;
    int32_t (*uninstall_)() = nullptr;
    std::function<void()> onLost_;

    std::mutex lock_;
    bool brailleMode_ = false;
    bool insertHeld_ = false;
    bool keysTaken_ = false;
};

} // namespace braille
