#pragma once
// The advanced page's controls and strings (string ids are a numbering of
// their own, apart from the template ids).
namespace ormandel::ids {

// Controls.
constexpr int kPunctuationLabel = 1029;
constexpr int kPunctuationMode = 210;
constexpr int kPunctuationTree = 1021;
constexpr int kSelectAll = 1044;
constexpr int kSelectNone = 1043;
constexpr int kDictionaryTree = 1025;
constexpr int kDictionaryNameLabel = 1039;
constexpr int kDictionaryName = 1036;
constexpr int kInsertDictionary = 1035;

// Strings: the Persian text of each pair first.
constexpr unsigned kStrDictionaryNamePersian = 225;
constexpr unsigned kStrDictionaryNameEnglish = 226;
constexpr unsigned kStrInsertPersian = 227;
constexpr unsigned kStrInsertEnglish = 228;
constexpr unsigned kStrSelectAllPersian = 229;
constexpr unsigned kStrSelectNonePersian = 230;
constexpr unsigned kStrSelectAllEnglish = 231;
constexpr unsigned kStrSelectNoneEnglish = 232;
constexpr unsigned kStrModeSome = 317; // the four modes in Persian, 317 to 320
constexpr unsigned kStrModeAll = 318;
constexpr unsigned kStrModeNone = 319;
constexpr unsigned kStrModeCustom = 320;
constexpr unsigned kStrPunctuationLabel = 321;
constexpr unsigned kStrOutsideFolderPersian = 322;
constexpr unsigned kStrOutsideFolderEnglish = 323;
constexpr unsigned kStrUserDictionaryPersian = 324;
constexpr unsigned kStrUserDictionaryEnglish = 325;
constexpr unsigned kStrNotDictPersian = 326;
constexpr unsigned kStrNotDictEnglish = 327;
constexpr unsigned kStrNoNamePersian = 328;
constexpr unsigned kStrNoNameEnglish = 329;

} // namespace ormandel::ids
