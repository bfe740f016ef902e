#pragma once
// The expert dictionary list an installation starts with: an empty one, so
// that the settings program's first list replaces a file, which the
// engine's folder watcher acts on (it ignores a file that appears).
#include <string>

namespace speak {

// Writes the empty list at path unless a file is there already. True when a
// file is there afterwards.
bool EnsureExpertDictionaryList(const std::wstring& path, std::string& error);

} // namespace speak
