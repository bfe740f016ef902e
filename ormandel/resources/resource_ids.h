#pragma once
// The ids of the program's dialog templates, controls, commands and strings.
// String ids are a numbering of their own: string 233 is no relation of
// template 233.
namespace ormandel::ids {

// Dialog templates.
constexpr int kMainEnglish = 228;
constexpr int kMainPersian = 229;
constexpr int kSettingsPagePersian = 202;
constexpr int kSettingsPageEnglish = 203;
constexpr int kAdvancedPagePersian = 230;
constexpr int kAdvancedPageEnglish = 233;
constexpr int kSuggestionPagePersian = 232;
constexpr int kSuggestionPageEnglish = 235;
constexpr int kAboutPersian = 204;
constexpr int kAboutEnglish = 205;
constexpr int kWarningEnglish = 225;
constexpr int kWarningPersian = 226;

// Controls of the main dialog.
constexpr int kPageTree = 1000;
constexpr int kPageFrame = 1002;
constexpr int kSwitchLanguage = 1007;
constexpr int kOk = 1009;
constexpr int kCancel = 1010;

// Commands.
constexpr unsigned kSysAbout = 16; // system-menu About item
constexpr unsigned kCtrlP = 1006;  // the accelerator's command; nothing handles it
constexpr unsigned kHelp = 1008;   // sent on F1; nothing handles it
constexpr unsigned kTrayAbout = 32771;
constexpr unsigned kTrayExit = 32772;
constexpr unsigned kTrayOpen = 32773;
constexpr unsigned kTrayAutoStart = 32774;
constexpr unsigned kTrayUpdate = 32779;

// Strings.
constexpr unsigned kStrPages = 139;
constexpr unsigned kStrSettings = 140;
constexpr unsigned kStrAdvanced = 212;
constexpr unsigned kStrSuggestions = 213;
constexpr unsigned kStrRestartEnglish = 233;
constexpr unsigned kStrRestartPersian = 234;
constexpr unsigned kStrDictionaryPersian = 330;
constexpr unsigned kStrDictionaryEnglish = 331;
constexpr unsigned kStrSaveChanges = 32775;

} // namespace ormandel::ids
