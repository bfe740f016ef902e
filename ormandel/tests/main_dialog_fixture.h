#pragma once
// A main dialog set up over a voices.ini in a scratch per-user folder, with
// fake pages and services.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "ormandel/dialog/gui_thread.h"
#include "ormandel/main_dialog/ormandel_dlg.h"
#include "ormandel/resources/resource_ids.h"
#include "ormandel/tests/fakes.h"
#include "platform/text/utf.h"
#include "testing/scratch_dir.h"

namespace ormandel::fakes {

class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// voices.ini of an English installation with the two diphone voices.
inline std::string VoicesIni(const char* langId = "409") {
    return std::string("[general]\r\nlang_id=") + langId +
           "\r\njaws-warning=1\r\ndigits=0\r\npuncs=0\r\ntemplates=0\r\ndiacritics=0\r\n"
           "punctuationsread1=0\r\npunctuationsread2=0\r\npunctuationsread3=0\r\nloadamiyane=0\r\nloadarabic=0\r\n"
           "foreignlanguage=0\r\nsystemmode=2\r\nespeakdir=\r\nespeakdirisvalid=0\r\n"
           "[voice0]\r\ntoken-id=Kelmoro3-Dalo\r\nen-name=Dalo\r\npitch_value=50\r\nvolume_value=50\r\n"
           "rate_value=50\r\neloquence_default_rate=57\r\nforeign_voice=0\r\n"
           "[voice1]\r\ntoken-id=Kelmoro3-Feru\r\nen-name=Feru\r\npitch_value=50\r\nvolume_value=50\r\n"
           "rate_value=50\r\neloquence_default_rate=57\r\nforeign_voice=0\r\n";
}

class MainDialogTest : public ::testing::Test {
protected:
    kel::testing::ScratchDir dir {"ormandel-main"};
    ScopedEnv userDir {"KELMORO_USER_DIR", kel::text::WideToUtf8(dir.Folder())};
    HeadlessGui gui;
    std::unique_ptr<COrmandelDlg> dialog;
    // The pages and small dialogs: the journalling fakes unless a test picks
    // the program's own.
    MainDialogParts* parts = &gui.parts;
    AutoStart* autoStart = nullptr;

    MainDialogServices Services() {
        MainDialogServices services;
        services.parts = parts;
        services.updater = &gui.updater;
        services.tray = &gui.tray;
        services.hotkeys = &gui.hotkeys;
        services.autoStart = autoStart;
        return services;
    }

    // Sets the dialog up as the program does and shows it; the journal then
    // starts empty.
    void Start(const std::string& ini, int templateId = ids::kMainEnglish, bool showAtStart = true) {
        if (!ini.empty()) dir.Write("voices.ini", ini);
        dialog = std::make_unique<COrmandelDlg>(templateId, Services());
        dialog->SetShowAtStart(showAtStart);
        GuiThread::Current().SetMainWindow(dialog.get());
        ASSERT_TRUE(dialog->Create());
        if (!dialog->Ended()) dialog->ShowWindow(SW_SHOWNORMAL);
        GuiThread::Current().DispatchPending();
        gui.journal.Clear();
        setupBoxes = gui.boxes.shown;
        gui.boxes.shown.clear();
    }
    // The message boxes set-up showed.
    std::vector<ScriptedMessageBoxes::Shown> setupBoxes;

    void Command(int id) { dialog->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), 0); }
    // A page reports a change, as pages do.
    void Notice(WPARAM code) { dialog->GetSettingsPage()->SendPageNotice(code); }
    std::string File() { return dir.Read("voices.ini"); }
    bool FileHas(const std::string& line) { return File().find(line + "\r\n") != std::string::npos; }
    const std::vector<std::wstring>& Journal() const { return gui.journal.lines; }

    void TearDown() override { dialog.reset(); }
};

} // namespace ormandel::fakes
