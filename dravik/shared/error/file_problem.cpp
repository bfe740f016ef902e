#include "dravik/shared/error/file_problem.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

#include "platform/text/utf.h"

namespace Dravik {

std::string FileProblem(const std::wstring& path) {
    if (path.empty()) return "no file was named";
    const std::string narrow = kel::text::WideToUtf8(path);
    std::error_code ec;
    if (std::filesystem::is_directory(narrow, ec)) return "it is a folder";
    const int fd = ::open(narrow.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    return {};
}

} // namespace Dravik
