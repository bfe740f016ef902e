#pragma once
// The folder the user names for eSpeak's data: the folder that holds the data
// folder, as the engine looks for it ("espeak-ng-data" or "espeak-data"
// inside it).
#include <string>

namespace ormandel {

// A copy of text in which every occurrence of what is replaced by with,
// scanning left to right and going on after each replacement.
std::wstring ReplaceAllText(const std::wstring& text, const std::wstring& what, const std::wstring& with);

// True when the path names an existing directory.
bool IsFolder(const std::wstring& path);

// The data folder inside folder, "espeak-ng-data" and then "espeak-data",
// doubled separators collapsed; empty when folder is empty or holds neither.
std::wstring EspeakDataIn(const std::wstring& folder);

// The folder to store for a chosen one: one trailing "/" dropped (never the
// root's own), then a last part "espeak-ng-data" or "espeak-data" dropped,
// so that the folder holding the data is stored; doubled separators collapsed.
std::wstring EspeakFolderOfChoice(const std::wstring& chosen);

// A name voices.ini can hold as "espeakdir" and read back whole: no CR, LF
// or NUL, which would add lines to the file, and no longer than the field.
bool IsStorableEspeakFolder(const std::wstring& folder);

} // namespace ormandel
