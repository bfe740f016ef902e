#pragma once
// What the dialog model asks of the toolkit and the system, each behind an
// interface with a real implementation (the Qt view, the program's own) and a
// scripted fake for the tests.
#include <functional>
#include <optional>
#include <string>

#include "ormandel/updates/update_outcome.h"
#include "platform/win/win_types.h"

namespace ormandel {

class Dialog;
class Window;

// Realises dialogs on screen. The model builds a dialog's controls from its
// template and keeps all state; the host shows them and reports the user's
// actions back as the model's messages.
class DialogHost {
public:
    virtual ~DialogHost() = default;
    // Shows the dialog's window and controls: a top-level window, or a child
    // of the window the dialog names as its parent.
    virtual void Attach(Dialog& dialog) = 0;
    // Runs the user interface until the dialog has ended.
    virtual void RunModalLoop(Dialog& dialog) = 0;
    // The dialog's window is going away; drops what shows it.
    virtual void Detach(Dialog& dialog) = 0;
};

// Modal message boxes. Answers IDOK, IDCANCEL, IDYES or IDNO.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual int Show(Window* owner, const std::wstring& text, const std::wstring& caption, UINT type) = 0;
};

// Interval timers behind SetTimer and KillTimer. Each fires on the GUI thread
// until stopped; starting a running key restarts it.
class Timers {
public:
    virtual ~Timers() = default;
    virtual void Start(const void* owner, UINT_PTR id, UINT milliseconds, std::function<void()> fire) = 0;
    virtual void Stop(const void* owner, UINT_PTR id) = 0;
};

struct OpenFileRequest {
    std::wstring defaultExtension; // "dict"
    std::wstring filter;           // MFC form: "Dict Files (*.dict)|*.dict||"
    std::wstring initialFolder;
    std::wstring initialName;
};

// The file-open and folder choosers; none when the user cancels.
class FilePicker {
public:
    virtual ~FilePicker() = default;
    virtual std::optional<std::wstring> OpenFile(Window* owner, const OpenFileRequest& request) = 0;
};

class FolderPicker {
public:
    virtual ~FolderPicker() = default;
    virtual std::optional<std::wstring> ChooseFolder(Window* owner, const std::wstring& title,
                                                     const std::wstring& preselect) = 0;
};

// Opens an address in the user's web browser; false when nothing could be
// started for it.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual bool Open(const std::wstring& url) = 0;
};

// The system's sounds (MessageBeep, with its MB_ICON... type).
class Sounds {
public:
    virtual ~Sounds() = default;
    virtual void MessageBeep(UINT type) = 0;
};

// The update checker's calls, in the names the program makes them. Checks
// run away from the GUI thread; what each found is handed to the outcome
// handler on the GUI thread.
class Updater {
public:
    virtual ~Updater() = default;
    virtual void SetAppcastUrl(const std::string& url) = 0;
    virtual void SetAutomaticCheckForUpdates(bool on) = 0;
    virtual void SetUpdateCheckInterval(int seconds) = 0;
    virtual void SetOutcomeHandler(std::function<void(const UpdateOutcome&)> handler) = 0;
    virtual void Init() = 0;
    virtual void CheckUpdateWithoutUi() = 0;
    virtual void Cleanup() = 0;
};

// Hands work to the GUI thread from any thread; it runs there in the order
// posted. Work posted after the poster is gone is dropped.
class GuiPoster {
public:
    virtual ~GuiPoster() = default;
    virtual void Post(std::function<void()> work) = 0;
};

// Calls back on the GUI thread when a file descriptor becomes readable.
class ReadableWatcher {
public:
    virtual ~ReadableWatcher() = default;
    virtual void Watch(int fd, std::function<void()> readable) = 0;
    virtual void Unwatch(int fd) = 0;
};

} // namespace ormandel
