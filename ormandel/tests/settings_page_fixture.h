#pragma once
// The main dialog with the program's own settings page over a voices.ini of
// three voices (Dalo, Feru and the eSpeak voice), and the page notices the
// main window receives, in the journal.
#include <string>

#include "ormandel/dialog/control.h"
#include "ormandel/pages/general_page.h"
#include "ormandel/tests/main_dialog_fixture.h"

namespace ormandel::fakes {

struct IniValues {
    std::string langId = "409";
    std::string jawsWarning = "1";
    std::string digits = "0";
    std::string diacritics = "0";
    std::string foreignLanguage = "0";
    std::string systemMode = "2";
    std::string espeakDir;
    std::string espeakDirIsValid = "0";
    std::string thirdVoiceName = "ESpeak";
    std::string firstPitch = "50";
};

inline std::string VoiceSection(int n, const std::string& name, const std::string& token, const std::string& pitch,
                                const std::string& volume, const std::string& rate, const std::string& foreignRate,
                                const std::string& foreignVoice) {
    return "[voice" + std::to_string(n) + "]\r\ntoken-id=" + token + "\r\nen-name=" + name +
           "\r\npitch_value=" + pitch + "\r\nvolume_value=" + volume + "\r\nrate_value=" + rate +
           "\r\neloquence_default_rate=" + foreignRate + "\r\nforeign_voice=" + foreignVoice + "\r\n";
}

inline std::string SettingsIni(const IniValues& v = {}) {
    return "[general]\r\nlang_id=" + v.langId + "\r\njaws-warning=" + v.jawsWarning + "\r\ndigits=" + v.digits +
           "\r\npuncs=0\r\ntemplates=0\r\ndiacritics=" + v.diacritics +
           "\r\npunctuationsread1=0\r\npunctuationsread2=0\r\npunctuationsread3=0\r\nloadamiyane=0\r\nloadarabic=0\r\n"
           "foreignlanguage=" +
           v.foreignLanguage + "\r\nsystemmode=" + v.systemMode + "\r\nespeakdir=" + v.espeakDir +
           "\r\nespeakdirisvalid=" + v.espeakDirIsValid + "\r\n" +
           VoiceSection(0, "Dalo", "Kelmoro3-Dalo", v.firstPitch, "50", "50", "57", "0") +
           VoiceSection(1, "Feru", "Kelmoro3-Feru", "30", "70", "40", "60", "2") +
           VoiceSection(2, v.thirdVoiceName, "Kelmoro3-ESpeak", "60", "20", "90", "57", "5");
}

class SettingsPageTest : public MainDialogTest {
protected:
    void SetUp() override { parts = &gui.programParts; }

    void StartPage(const IniValues& values = {}) {
        Start(SettingsIni(values), values.langId == "429" ? ids::kMainPersian : ids::kMainEnglish);
        WatchNotices();
    }
    CGeneralPage& Page() { return dynamic_cast<CGeneralPage&>(*dialog->GetSettingsPage()); }
    Control& Item(int id) {
        Control* control = Page().GetDlgItem(id);
        if (!control) throw std::runtime_error("the settings page has no control " + std::to_string(id));
        return *control;
    }
    ProgramSettings& Settings() { return dialog->Settings(); }
    void ChooseVoice(int index) { Item(ids::kVoiceList).SelectFromUser(index); }

    // Every page notice the main window receives goes into the journal as
    // "notice n" before the main window handles it.
    void WatchNotices() {
        watched = this;
        mainProcedure = dialog->SetWindowProc(&NoticeSpy);
    }

private:
    static LRESULT NoticeSpy(Window* window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == kPageNotice && watched) watched->gui.journal.Add(L"notice " + std::to_wstring(wParam));
        return CallWindowProc(mainProcedure, window, message, wParam, lParam);
    }
    static inline SettingsPageTest* watched = nullptr;
    static inline WindowProcedure mainProcedure = nullptr;

protected:
    void TearDown() override {
        MainDialogTest::TearDown();
        watched = nullptr;
    }
};

} // namespace ormandel::fakes
