#include "apps/speak/expert_list_setup.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "dravik/shared/lexicon/expert_dictionary_list.h"
#include "platform/text/utf.h"

namespace speak {

bool EnsureExpertDictionaryList(const std::wstring& path, std::string& error) {
    const std::string file = kel::text::WideToUtf8(path);
    // O_EXCL: a list that is there, or appears meanwhile, is never replaced.
    int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST) return true;
        error = "cannot write " + file + ": " + std::strerror(errno);
        return false;
    }
    const std::string text = LexiconService::CExpertDictionaryWrapper::FormatDictionaryList({});
    bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ok = close(fd) == 0 && ok;
    if (!ok) error = "cannot write " + file;
    return ok;
}

} // namespace speak
