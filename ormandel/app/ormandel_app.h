#pragma once
// The application object: one copy per user, the language of the windows
// from voices.ini, and the main dialog run until the program ends.
#include <string>

#include "ormandel/app/autostart.h"
#include "ormandel/app/single_instance.h"
#include "ormandel/dialog/gui_thread.h"
#include "ormandel/hotkeys/hotkey_service.h"
#include "ormandel/main_dialog/pages.h"
#include "ormandel/tray/tray_shell.h"

namespace ormandel {

// What the application object needs once it knows it is the first copy. A
// later copy starts none of it, so it needs no display.
class AppPlatform {
public:
    virtual ~AppPlatform() = default;
    // Starts the toolkit and gives the GUI thread its host, message boxes and
    // timers.
    virtual void StartGui(GuiThread& thread) = 0;
    virtual MainDialogParts& Parts() = 0;
    virtual Updater& UpdateChecker() = 0;
    virtual ReadableWatcher& Watcher() = 0;
    // The notification area, the hotkeys and the start at logon; none where
    // the platform has them not.
    virtual TrayShell* Tray() { return nullptr; }
    virtual HotkeyService* Hotkeys() { return nullptr; }
    virtual AutoStart* AutoStarter() { return nullptr; }
    // The language of the windows is known (1065 Persian, else English): the
    // toolkit's own texts follow it.
    virtual void UseLanguage(int32_t languageId) { static_cast<void>(languageId); }
};

class COrmandelApp {
public:
    COrmandelApp(SingleInstance& instance, AppPlatform& platform);

    // Runs the program; FALSE in every case, since the program ends with it.
    BOOL InitInstance(const std::wstring& commandLine);
    // 1065 (Persian) or 1033 (English, also when voices.ini says nothing).
    static int32_t ReadLanguageId();
    // The accelerator table: Ctrl+P sends command 1006 to the main window.
    bool PreTranslateMessage(Message& message);
    // A later copy asked for the window: restored, shown, brought forward.
    void OnSecondStart();

private:
    void Publish(Window& mainWindow);

    SingleInstance& instance_;
    AppPlatform& platform_;
    Window* published_ = nullptr;
    bool accelerators_ = false;
};

} // namespace ormandel
