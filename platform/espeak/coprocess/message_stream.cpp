#include "platform/espeak/coprocess/message_stream.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

namespace kel::espeak {
namespace {

// Without the runtime there is nothing to do; no exit handler of eSpeak's
// (or a leak check) runs.
[[noreturn]] void Gone() { _exit(0); }

void ReadAll(int fd, char* to, size_t n) {
    while (n > 0) {
        const ssize_t got = read(fd, to, n);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) Gone();
        to += got;
        n -= static_cast<size_t>(got);
    }
}

} // namespace

MessageStream::MessageStream() {
    in_ = fcntl(0, F_DUPFD_CLOEXEC, 3);
    out_ = fcntl(1, F_DUPFD_CLOEXEC, 3);
    if (in_ < 0 || out_ < 0) Gone();
    const int nothing = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (nothing >= 0) {
        dup2(nothing, 0);
        close(nothing);
    }
    dup2(2, 1);
}

wire::Message MessageStream::Read() {
    std::string buffer(wire::kHeaderBytes, '\0');
    ReadAll(in_, buffer.data(), buffer.size());
    uint32_t length = 0;
    std::copy_n(buffer.data() + 4, sizeof length, reinterpret_cast<char*>(&length));
    if (length > wire::kLongestPayload) Gone();
    buffer.resize(wire::kHeaderBytes + length);
    ReadAll(in_, buffer.data() + wire::kHeaderBytes, length);
    bool broken = false;
    std::optional<wire::Message> message = wire::TakeMessage(buffer, broken);
    if (!message) Gone();
    return std::move(*message);
}

bool MessageStream::StopAsked() {
    pollfd fd {in_, POLLIN, 0};
    while (poll(&fd, 1, 0) > 0) {
        if (Read().kind == wire::Kind::Stop) return true;
    }
    return false;
}

void MessageStream::Write(wire::Writer& message) {
    const std::string& bytes = message.Bytes();
    for (size_t sent = 0; sent < bytes.size();) {
        const ssize_t n = write(out_, bytes.data() + sent, bytes.size() - sent);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) Gone();
        sent += static_cast<size_t>(n);
    }
}

void MessageStream::EndWithRuntime() {
    const int watched = in_;
    std::thread([watched] {
        pollfd fd {watched, POLLRDHUP, 0};
        for (;;) {
            if (poll(&fd, 1, -1) > 0 && (fd.revents & (POLLRDHUP | POLLHUP | POLLERR))) Gone();
        }
    }).detach();
}

} // namespace kel::espeak
