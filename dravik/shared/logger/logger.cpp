#include "dravik/shared/logger/logger.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "dravik/shared/error/error.h"
#include "platform/text/utf.h"

namespace {

std::atomic<CLogger::Clock> g_clock {nullptr};

constexpr size_t kMaxMessage = 999;

} // namespace

CLogger::CLogger(std::wstring path) : path_(std::move(path)) {}

CLogger::~CLogger() { Close(); }

void CLogger::SetClock(Clock clock) { g_clock = clock; }

bool CLogger::InitLogger() {
    Close();
    if (path_.empty()) return false;
    const std::string path = kel::text::WideToUtf8(path_);

    // O_NONBLOCK: a FIFO in the log's place would hold the library until read.
    int probe = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (probe >= 0) {
        ::close(probe);
    } else {
        int created = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (created < 0)
            throw Dravik::CError("(CLogger::InitLogger): can not create log file. " + path + ": " +
                                 std::strerror(errno));
        static const unsigned char bom[2] = {0xFF, 0xFE};
        ssize_t written = ::write(created, bom, sizeof bom);
        (void)written;
        ::close(created);
    }

    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, O_APPEND);
    file_ = ::fdopen(fd, "ab");
    if (!file_) {
        ::close(fd);
        return false;
    }
    isOpen_ = true;
    return true;
}

int CLogger::Log(std::wstring_view message) {
    if (!isOpen_) return -1;
    if (message.size() > kMaxMessage) message = message.substr(0, kMaxMessage);

    Clock clock = g_clock.load();
    std::time_t now = clock ? clock() : std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char stamp[50];
    size_t stampLength = std::strftime(stamp, sizeof stamp, "[%Y/%m/%d %H:%M:%S]", &local);

    std::wstring line = kel::text::Utf8ToWide(std::string_view(stamp, stampLength));
    line += L' ';
    line += message;
    line += L"\r\n";
    const std::string bytes = kel::text::WideToUtf16LeBytes(line);
    std::fwrite(bytes.data(), 1, bytes.size(), file_);
    return static_cast<int>(line.size());
}

void CLogger::Close() {
    if (file_) {
        std::fflush(file_);
        std::fclose(file_);
    }
    file_ = nullptr;
    isOpen_ = false;
}
