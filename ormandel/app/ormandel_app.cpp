#include "ormandel/app/ormandel_app.h"

#include <memory>

#include "engines/settings/program_settings.h"
#include "engines/settings/voices_ini.h"
#include "ormandel/app/command_line.h"
#include "ormandel/dialog/app_message_box.h"
#include "ormandel/main_dialog/ormandel_dlg.h"
#include "ormandel/resources/resource_ids.h"
#include "platform/win/language_ids.h"

namespace ormandel {

COrmandelApp::COrmandelApp(SingleInstance& instance, AppPlatform& platform)
    : instance_(instance), platform_(platform) {}

BOOL COrmandelApp::InitInstance(const std::wstring& commandLine) {
    if (instance_.Claim() == SingleInstance::Role::Later) {
        instance_.AskFirstToShow();
        return FALSE;
    }
    GuiThread& thread = GuiThread::Current();
    platform_.StartGui(thread);
    accelerators_ = true;
    thread.SetPreTranslate([this](Message& message) { return PreTranslateMessage(message); });

    const int32_t languageId = ReadLanguageId();
    platform_.UseLanguage(languageId);
    int templateId = languageId == kel::win::kLanguagePersian ? ids::kMainPersian : ids::kMainEnglish;
    MainDialogServices services;
    services.parts = &platform_.Parts();
    services.updater = &platform_.UpdateChecker();
    services.tray = platform_.Tray();
    services.hotkeys = platform_.Hotkeys();
    services.autoStart = platform_.AutoStarter();
    services.publish = [this](Window& window) { Publish(window); };
    auto dialog = std::make_unique<COrmandelDlg>(templateId, services);
    if (IsAutoStartCommandLine(commandLine)) dialog->SetShowAtStart(false);
    thread.SetMainWindow(dialog.get());
    dialog->DoModal();
    if (instance_.ListenDescriptor() >= 0) platform_.Watcher().Unwatch(instance_.ListenDescriptor());
    published_ = nullptr;
    dialog.reset();
    thread.SetPreTranslate({});
    return FALSE;
}

int32_t COrmandelApp::ReadLanguageId() {
    std::wstring path = kel::ini::VoicesIniPath();
    if (path.empty()) {
        AppMessageBox(L"voices.ini not found!");
        return kel::win::kLanguageEnglish;
    }
    CIni ini;
    ini.SetFilePath(path.c_str());
    return kel::ini::ReadLanguageId(ini);
}

bool COrmandelApp::PreTranslateMessage(Message& message) {
    GuiThread& thread = GuiThread::Current();
    GuiThread::KeyModifiers keys = thread.Modifiers();
    if (accelerators_ && message.message == WM_KEYDOWN && message.wParam == 'P' && keys.control && !keys.shift &&
        !keys.alt) {
        if (Window* main = thread.MainWindow()) {
            main->SendMessage(WM_COMMAND, MAKEWPARAM(ids::kCtrlP, 1), 0);
            return true;
        }
    }
    return GuiThread::WalkPreTranslateTree(message);
}

void COrmandelApp::Publish(Window& mainWindow) {
    published_ = &mainWindow;
    if (!instance_.Publish()) return;
    platform_.Watcher().Watch(instance_.ListenDescriptor(), [this] {
        if (instance_.TakeRequests()) OnSecondStart();
    });
}

void COrmandelApp::OnSecondStart() {
    Window* window = published_;
    if (!window || !window->IsWindow()) return;
    window->SetForegroundWindow();
    if (window->IsIconic()) window->ShowWindow(SW_RESTORE);
    window->ShowWindow(SW_SHOW);
}

} // namespace ormandel
