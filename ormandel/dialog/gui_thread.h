#pragma once
// What the GUI thread keeps for all its windows, as Windows and MFC keep it
// per thread: the posted-message queue, the focus, the main window, the
// message being handled and the services the windows reach (host, message
// boxes, timers). The program has one GUI thread; tests reset it.
#include <deque>
#include <functional>
#include <string>

#include "ormandel/dialog/services.h"
#include "platform/win/win_types.h"

namespace ormandel {

class Window;

struct Message {
    Window* window = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

class GuiThread {
public:
    static GuiThread& Current();

    void SetHost(DialogHost* host) { host_ = host; }
    DialogHost* Host() const { return host_; }
    void SetMessageBoxes(MessageBoxes* boxes) { boxes_ = boxes; }
    MessageBoxes* Boxes() const { return boxes_; }
    void SetTimers(Timers* timers) { timers_ = timers; }
    Timers* TimerService() const { return timers_; }

    // MFC's main window of the thread: pages send their notices to it.
    void SetMainWindow(Window* window) { mainWindow_ = window; }
    Window* MainWindow() const { return mainWindow_; }
    // The caption of application message boxes: the program's file name
    // without its extension.
    void SetProgramName(std::wstring name) { programName_ = std::move(name); }
    const std::wstring& ProgramName() const { return programName_; }

    // The application's pre-translation, run for every message the loop
    // dispatches; without one, the windows from the message's own up to its
    // top-level window are asked in turn.
    void SetPreTranslate(std::function<bool(Message&)> preTranslate) { preTranslate_ = std::move(preTranslate); }
    static bool WalkPreTranslateTree(Message& message);

    // Posted messages, dispatched in order through the pre-translation.
    void Post(const Message& message);
    bool HasPending() const { return !queue_.empty(); }
    // Dispatches what is queued, including what those messages post, until
    // the queue is empty.
    void DispatchPending();
    // Called when a message is posted to an empty queue, so the toolkit can
    // schedule DispatchPending.
    void SetWakeHandler(std::function<void()> wake) { wake_ = std::move(wake); }
    // Drops the posted messages of a window that is going away.
    void Forget(Window* window);

    // A key message from the user: pre-translated and, when nothing consumed
    // it, dispatched to its window. True when the model acted on it, so the
    // toolkit must not.
    bool DispatchInput(Message& message);
    // A window's key handling marks the key it acted on.
    void MarkInputHandled() { inputHandled_ = true; }

    // The modifier keys held with the key being dispatched (GetKeyState).
    struct KeyModifiers {
        bool control = false, shift = false, alt = false;
    };
    void SetModifiers(KeyModifiers modifiers) { modifiers_ = modifiers; }
    KeyModifiers Modifiers() const { return modifiers_; }

    Window* Focus() const { return focus_; }
    // The view reports where the focus went (null: outside the program).
    void SetFocusWindow(Window* window) { focus_ = window; }

    // The message being handled, as MFC's current-message record keeps it.
    const Message& CurrentMessage() const { return current_; }
    Message ExchangeCurrentMessage(const Message& message);

    // Back to a fresh thread state (tests).
    void Reset();

private:
    bool PreTranslate(Message& message);

    DialogHost* host_ = nullptr;
    MessageBoxes* boxes_ = nullptr;
    Timers* timers_ = nullptr;
    Window* mainWindow_ = nullptr;
    std::wstring programName_ = L"ormandel";
    std::function<bool(Message&)> preTranslate_;
    std::deque<Message> queue_;
    std::function<void()> wake_;
    Window* focus_ = nullptr;
    KeyModifiers modifiers_;
    Message current_;
    bool inputHandled_ = false;
};

} // namespace ormandel
