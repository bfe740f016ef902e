#pragma once
// Why a file the library needs cannot be read, in a few words, for the
// message that names it: empty when the path names a readable regular file.
// It is opened as an input file (platform/files): a FIFO never blocks it.
#include <string>

namespace Dravik {

std::string FileProblem(const std::wstring& path);

} // namespace Dravik
