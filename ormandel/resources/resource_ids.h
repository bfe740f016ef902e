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

// Controls of the settings page.
constexpr int kDigitsList = 209;
constexpr int kPitchSlider = 215;
constexpr int kPitchValue = 216;
constexpr int kVolumeSlider = 217;
constexpr int kVolumeValue = 218;
constexpr int kRateSlider = 219;
constexpr int kRateValue = 220;
constexpr int kForeignRateSlider = 221;
constexpr int kForeignRateValue = 222;
constexpr int kProcessModeList = 224;
constexpr int kForeignVoiceList = 1019;
constexpr int kForeignLanguageList = 1020;
constexpr int kVoiceList = 1023;
constexpr int kIgnoreDiacritics = 1031;
constexpr int kBrowseEspeak = 1040;

// Controls of the About box and the restart warning.
constexpr int kAboutLink = 214;
constexpr int kAboutThanks = 221;
constexpr int kDoNotShowAgain = 1011;

// Controls of the main dialog.
constexpr int kPageTree = 1000;
constexpr int kPageFrame = 1002;
constexpr int kSwitchLanguage = 1007;
constexpr int kOk = 1009;
constexpr int kCancel = 1010;
// Our own: shown only while the desktop has no notification area, which is
// then the only way to end the program besides closing the window.
constexpr int kExit = 1012;

// Commands.
constexpr unsigned kSysAbout = 16; // system-menu About item
constexpr unsigned kCtrlP = 1006;  // the accelerator's command; nothing handles it
constexpr unsigned kHelp = 1008;   // sent on F1; nothing handles it
constexpr unsigned kTrayAbout = 32771;
constexpr unsigned kTrayExit = 32772;
constexpr unsigned kTrayOpen = 32773;
constexpr unsigned kTrayAutoStart = 32774;
constexpr unsigned kTrayUpdate = 32779;

// The tray icon: its menu and its image, the message its notifications
// come as, and the timer that clears a balloon.
constexpr int kTrayMenu = 131;
constexpr int kTrayIcon = 131;
constexpr unsigned kTrayCallback = 0x720;
constexpr unsigned kBalloonTimer = 1825;
// Our own: looks every two seconds whether the notification area is there.
constexpr unsigned kTrayWatchTimer = 1826;

// Strings.
constexpr unsigned kStrThanksPersian = 102;
constexpr unsigned kStrThanksEnglish = 107;
constexpr unsigned kStrDigitsFirst = 108;          // 108 to 110, the items of list 209
constexpr unsigned kStrForeignLanguageFirst = 112; // 112 to 121, the items of list 1020
constexpr unsigned kStrProcessNormal = 127;
constexpr unsigned kStrProcessWriting = 218;
// The items of list 1019: 128 to 130 and 132 to 136.
constexpr unsigned kStrForeignVoices[] = {128, 129, 130, 132, 133, 134, 135, 136};
// Our own: the eSpeak voice could not be registered; a folder that cannot
// be stored as eSpeak's data folder.
constexpr unsigned kStrTokenFailedEnglish = 400;
constexpr unsigned kStrTokenFailedPersian = 401;
constexpr unsigned kStrFolderRefusedEnglish = 402;
constexpr unsigned kStrFolderRefusedPersian = 403;
constexpr unsigned kStrPages = 139;
constexpr unsigned kStrSettings = 140;
constexpr unsigned kStrAdvanced = 212;
constexpr unsigned kStrSuggestions = 213;
// The hotkeys' balloons: the word lists and their new state.
constexpr unsigned kStrColloquial = 219;
constexpr unsigned kStrArabic = 220;
constexpr unsigned kStrSwitchedOn = 221;
constexpr unsigned kStrSwitchedOff = 222;
constexpr unsigned kStrRestartEnglish = 233;
constexpr unsigned kStrRestartPersian = 234;
constexpr unsigned kStrDictionaryPersian = 330;
constexpr unsigned kStrDictionaryEnglish = 331;
constexpr unsigned kStrSaveChanges = 32775;
// Our own: a voices.ini that is no settings file, kept aside ({} the fault,
// {} the name it was kept under) or not; a voices.ini that cannot be written
// ({} why). Each English text is followed by its Persian one.
constexpr unsigned kStrBadSettingsEnglish = 404;
constexpr unsigned kStrBadSettingsPersian = 405;
constexpr unsigned kStrNotTextEnglish = 406;
constexpr unsigned kStrNotTextPersian = 407;
constexpr unsigned kStrNotUtf8English = 408;
constexpr unsigned kStrNotUtf8Persian = 409;
constexpr unsigned kStrNoGeneralEnglish = 410;
constexpr unsigned kStrNoGeneralPersian = 411;
constexpr unsigned kStrBadSettingsKeptNotEnglish = 412;
constexpr unsigned kStrBadSettingsKeptNotPersian = 413;
constexpr unsigned kStrNotWrittenEnglish = 414;
constexpr unsigned kStrNotWrittenPersian = 415;
constexpr unsigned kStrReadOnlyEnglish = 416;
constexpr unsigned kStrReadOnlyPersian = 417;
constexpr unsigned kStrFolderReadOnlyEnglish = 418;
constexpr unsigned kStrFolderReadOnlyPersian = 419;
constexpr unsigned kStrWriteFailedEnglish = 420;
constexpr unsigned kStrWriteFailedPersian = 421;

// The project's web address: the About box's link shows it and opens it.
constexpr const wchar_t* kProjectAddress = L"https://kelmoro.example.invalid/";

} // namespace ormandel::ids
