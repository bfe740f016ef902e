#include "dravik/shared/error/file_problem.h"

#include <cstdint>

#include <unistd.h>

#include "platform/files/input_file.h"
#include "platform/text/utf.h"

namespace Dravik {

std::string FileProblem(const std::wstring& path) {
    if (path.empty()) return "no file was named";
    kel::files::InputFile why;
    const int fd = kel::files::OpenInputFile(kel::text::WideToUtf8(path), UINT64_MAX, why);
    if (fd < 0) return why.problem;
    ::close(fd);
    return {};
}

} // namespace Dravik
