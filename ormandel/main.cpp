// ormandel: the settings program.
#include <QApplication>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "ormandel/app/autostart.h"
#include "ormandel/app/command_line.h"
#include "ormandel/app/ormandel_app.h"
#include "ormandel/app/program_parts.h"
#include "ormandel/app/single_instance.h"
#include "ormandel/desktop/x11_hotkeys.h"
#include "ormandel/mail/mail_config.h"
#include "ormandel/mail/smtp_mailer.h"
#include "ormandel/updates/check_times.h"
#include "ormandel/updates/program_version.h"
#include "ormandel/updates/update_checker.h"
#include "ormandel/view/qt_dialog_host.h"
#include "ormandel/view/qt_services.h"
#include "ormandel/view/qt_translations.h"
#include "ormandel/view/qt_tray.h"
#include "platform/sapi/token_store.h"
#include "platform/text/utf.h"
#include "platform/win/known_folders.h"
#include "platform/win/language_ids.h"

namespace {

class QtPlatform : public ormandel::AppPlatform {
public:
    QtPlatform(int& argc, char** argv) : argc_(argc), argv_(argv) {}

    ~QtPlatform() override {
        // The checker's thread ends before what it reports through goes.
        if (updater_) updater_->Cleanup();
        updater_.reset();
        ormandel::GuiThread& thread = ormandel::GuiThread::Current();
        thread.SetMessageBoxes(nullptr);
        thread.SetTimers(nullptr);
        parts_.reset();
        hotkeys_.reset();
        tray_.reset();
        pickers_.reset();
        watcher_.reset();
        timers_.reset();
        boxes_.reset();
        host_.reset();
        poster_.reset();
    }

    void StartGui(ormandel::GuiThread& thread) override {
        app_ = std::make_unique<QApplication>(argc_, argv_);
        host_ = std::make_unique<ormandel::QtDialogHost>();
        boxes_ = std::make_unique<ormandel::QtMessageBoxes>(*host_);
        timers_ = std::make_unique<ormandel::QtTimers>();
        watcher_ = std::make_unique<ormandel::QtReadableWatcher>();
        pickers_ = std::make_unique<ormandel::QtPickers>(*host_);
        poster_ = std::make_unique<ormandel::QtGuiPoster>();
        updater_ = std::make_unique<ormandel::UpdateChecker>(ormandel::kProgramVersion, *poster_, checkTimes_);
        parts_ = std::make_unique<ormandel::ProgramParts>(ormandel::PartServices {.folders = pickers_.get(),
                                                                                  .files = pickers_.get(),
                                                                                  .tokens = &tokens_,
                                                                                  .urls = &urls_,
                                                                                  .sounds = &sounds_,
                                                                                  .mailer = &mailer_,
                                                                                  .poster = poster_.get(),
                                                                                  .mailConfig = mailConfig_});
        thread.SetMessageBoxes(boxes_.get());
        thread.SetTimers(timers_.get());
        tray_ = std::make_unique<ormandel::QtTray>();
        hotkeys_ = std::make_unique<ormandel::X11Hotkeys>(*watcher_);
        std::error_code error;
        const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
        autoStart_ = std::make_unique<ormandel::XdgAutoStart>(ormandel::XdgAutoStart::UserFolder(),
                                                              kel::text::Utf8ToWide(program.string()));
    }
    ormandel::MainDialogParts& Parts() override { return *parts_; }
    ormandel::Updater& UpdateChecker() override { return *updater_; }
    ormandel::ReadableWatcher& Watcher() override { return *watcher_; }
    ormandel::TrayShell* Tray() override { return tray_.get(); }
    ormandel::HotkeyService* Hotkeys() override { return hotkeys_.get(); }
    ormandel::AutoStart* AutoStarter() override { return autoStart_.get(); }
    void UseLanguage(int32_t languageId) override {
        const bool persian = languageId == kel::win::kLanguagePersian;
        if (!translations_.Use(persian))
            fprintf(stderr, "ormandel: %s could not be read; the toolkit's own texts stay English\n",
                    qPrintable(ormandel::QtTranslations::CatalogueFile()));
    }

private:
    int& argc_;
    char** argv_;
    std::unique_ptr<QApplication> app_;
    ormandel::QtTranslations translations_;
    std::unique_ptr<ormandel::QtDialogHost> host_;
    std::unique_ptr<ormandel::QtMessageBoxes> boxes_;
    std::unique_ptr<ormandel::QtTimers> timers_;
    std::unique_ptr<ormandel::QtReadableWatcher> watcher_;
    std::unique_ptr<ormandel::QtPickers> pickers_;
    std::unique_ptr<ormandel::QtTray> tray_;
    std::unique_ptr<ormandel::X11Hotkeys> hotkeys_;
    std::unique_ptr<ormandel::XdgAutoStart> autoStart_;
    kel::sapi::RegistryTokenStore tokens_;
    ormandel::QtUrlOpener urls_;
    ormandel::QtSounds sounds_;
    // Sends nothing until the user's mail configuration says where.
    const std::string mailConfig_ = ormandel::MailConfigPath();
    ormandel::SmtpMailer mailer_ {mailConfig_};
    std::unique_ptr<ormandel::ProgramParts> parts_;
    std::unique_ptr<ormandel::QtGuiPoster> poster_;
    ormandel::ProfileCheckTimes checkTimes_ {ormandel::ProfileCheckTimes::DefaultPath()};
    std::unique_ptr<ormandel::UpdateChecker> updater_;
};

} // namespace

int main(int argc, char** argv) {
    QtPlatform platform(argc, argv);
    ormandel::SingleInstance instance(kel::win::TempFolder(), ormandel::kInstanceName);
    ormandel::COrmandelApp app(instance, platform);
    // Application message boxes carry the program's file name.
    ormandel::GuiThread::Current().SetProgramName(
        kel::text::Utf8ToWide(std::filesystem::path(argc > 0 ? argv[0] : "ormandel").stem().string()));
    app.InitInstance(ormandel::CommandLineText(argc, argv));
    return 0;
}
