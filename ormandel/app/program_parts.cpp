#include "ormandel/app/program_parts.h"

#include "ormandel/dialog/app_message_box.h"
#include "ormandel/resources/resource_ids.h"

namespace ormandel {
namespace {

// A page with no controls yet: nothing to collect, apply or save.
template <typename Base>
class BlankPage : public Base {
public:
    using Base::Base;
    BOOL PreTranslateMessage(Message& message) override {
        return message.wParam == VK_ESCAPE || Base::PreTranslateMessage(message);
    }
};

class BlankSettingsPage : public BlankPage<SettingsPage> {
public:
    using BlankPage::BlankPage;
    bool RegisterESpeakVoiceToken() override { return false; }
};

class BlankAdvancedPage : public BlankPage<AdvancedPage> {
public:
    using BlankPage::BlankPage;
    void ApplyPunctuation() override {}
    bool SaveExpertDictionaries() override { return true; }
};

class BlankSuggestionPage : public BlankPage<SuggestionPage> {
public:
    using BlankPage::BlankPage;
    void ClearText() override {}
};

} // namespace

std::unique_ptr<SettingsPage> ProgramParts::MakeSettingsPage(int templateId, Window& frame, ProgramSettings& settings) {
    return std::make_unique<BlankSettingsPage>(templateId, frame, settings);
}

std::unique_ptr<AdvancedPage> ProgramParts::MakeAdvancedPage(int templateId, Window& frame, ProgramSettings& settings) {
    return std::make_unique<BlankAdvancedPage>(templateId, frame, settings);
}

std::unique_ptr<SuggestionPage> ProgramParts::MakeSuggestionPage(int templateId, Window& frame,
                                                                 ProgramSettings& settings) {
    return std::make_unique<BlankSuggestionPage>(templateId, frame, settings);
}

bool ProgramParts::RunRestartWarning(int templateId) {
    if (templateId == ids::kWarningPersian)
        // "To apply the settings, JAWS must be run again."
        AppMessageBox(L"\u0628\u0631\u0627\u064A \u0627\u0639\u0645\u0627\u0644 "
                      L"\u062A\u0646\u0638\u064A\u0645\u0627\u062A\u060C \u0628\u0631\u0646\u0627\u0645\u0647 "
                      L"\u062C\u0627\u0632 \u0628\u0627\u064A\u062F \u062F\u0648\u0628\u0627\u0631\u0647 "
                      L"\u0627\u062C\u0631\u0627 \u0634\u0648\u062F.",
                      MB_OK | MB_ICONWARNING | MB_RTLREADING);
    else
        AppMessageBox(L"You must restart JAWS to apply changes.", MB_OK | MB_ICONWARNING);
    return false;
}

void ProgramParts::RunAbout(int, int) { AppMessageBox(L"Kelmoro ver 3.0"); }

} // namespace ormandel
