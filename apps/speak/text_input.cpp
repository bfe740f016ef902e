#include "apps/speak/text_input.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/input_file.h"

namespace speak {

bool ReadTextFile(const std::string& path, std::string& text, std::string& error, uint64_t maxBytes) {
    const bool standardInput = path == "/dev/stdin";
    const std::string name = standardInput ? "standard input" : path;
    const int fd = standardInput ? ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0)
                                 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot read " + name + ": " + std::strerror(errno);
        return false;
    }
    auto fail = [&](const std::string& why) {
        ::close(fd);
        error = "cannot read " + name + ": " + why;
        return false;
    };
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) return fail("it is a folder");
    // A file says its size; a pipe or a device shows it only by being read.
    const std::string tooLong = "the text is longer than " + kel::files::DescribeBound(maxBytes) +
                                " (--max-input); nothing is read";
    if (S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) > maxBytes) return fail(tooLong);
    char block[65536];
    for (;;) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(std::strerror(errno));
        if (n == 0) break;
        if (text.size() + static_cast<size_t>(n) > maxBytes) {
            text = std::string();
            return fail(tooLong);
        }
        text.append(block, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

bool JoinTextArguments(const std::vector<std::string>& words, std::string& text, std::string& error,
                       uint64_t maxBytes) {
    uint64_t size = words.empty() ? 0 : words.size() - 1;
    for (const std::string& w : words) size += w.size();
    if (size > maxBytes) {
        error = "the text of the command line is longer than " + kel::files::DescribeBound(maxBytes) + " (--max-input)";
        return false;
    }
    text.clear();
    text.reserve(size);
    for (size_t i = 0; i < words.size(); ++i) {
        if (i > 0) text += ' ';
        text += words[i];
    }
    return true;
}

} // namespace speak
