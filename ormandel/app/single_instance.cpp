#include "ormandel/app/single_instance.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/text/utf.h"

namespace ormandel {

const wchar_t* const kInstanceName = L"ORMANDEL-954185D5-01D5-4878-A66F-D4DC31C39833";

namespace {

// The socket's address. A path too long for a socket address is reached
// through the folder's descriptor instead, which names the same file.
class SocketAddress {
public:
    SocketAddress(const std::string& folder, const std::string& file) {
        std::memset(&address_, 0, sizeof address_);
        address_.sun_family = AF_UNIX;
        std::string path = folder + file;
        if (path.size() >= sizeof address_.sun_path) {
            folder_ = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (folder_ < 0) return;
            path = "/proc/self/fd/" + std::to_string(folder_) + "/" + file;
            if (path.size() >= sizeof address_.sun_path) return;
        }
        std::memcpy(address_.sun_path, path.c_str(), path.size() + 1);
        valid_ = true;
    }
    ~SocketAddress() {
        if (folder_ >= 0) ::close(folder_);
    }
    bool Valid() const { return valid_; }
    const sockaddr* Get() const { return reinterpret_cast<const sockaddr*>(&address_); }
    socklen_t Size() const { return sizeof address_; }

private:
    sockaddr_un address_;
    int folder_ = -1;
    bool valid_ = false;
};

} // namespace

SingleInstance::SingleInstance(std::wstring folder, std::wstring name)
    : folder_(std::move(folder)), name_(std::move(name)) {}

SingleInstance::~SingleInstance() {
    if (listener_ >= 0) {
        ::close(listener_);
        ::unlink(SocketPath().c_str());
    }
    if (lock_ >= 0) ::close(lock_);
}

std::string SingleInstance::LockPath() const { return kel::text::WideToUtf8(folder_ + name_ + L".lock"); }

std::string SingleInstance::SocketPath() const { return kel::text::WideToUtf8(folder_ + name_ + L".socket"); }

std::string SingleInstance::SocketFile() const { return kel::text::WideToUtf8(name_ + L".socket"); }

SingleInstance::Role SingleInstance::Claim() {
    if (folder_.empty()) return Role::First;
    lock_ = ::open(LockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock_ < 0) return Role::First;
    if (::flock(lock_, LOCK_EX | LOCK_NB) == 0) return Role::First;
    bool taken = errno == EWOULDBLOCK;
    ::close(lock_);
    lock_ = -1;
    return taken ? Role::Later : Role::First;
}

bool SingleInstance::Publish() {
    // Only the holder of the lock publishes, so a socket left by a copy that
    // died is ours to replace.
    if (lock_ < 0 || listener_ >= 0) return listener_ >= 0;
    SocketAddress address(kel::text::WideToUtf8(folder_), SocketFile());
    if (!address.Valid()) return false;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    ::unlink(SocketPath().c_str());
    mode_t old = ::umask(0077);
    bool bound = ::bind(fd, address.Get(), address.Size()) == 0;
    ::umask(old);
    if (!bound || ::listen(fd, 8) != 0) {
        ::close(fd);
        return false;
    }
    listener_ = fd;
    return true;
}

bool SingleInstance::TakeRequests() {
    bool asked = false;
    for (;;) {
        int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) break;
        ucred peer {};
        socklen_t size = sizeof peer;
        if (::getsockopt(client, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid()) asked = true;
        ::close(client);
    }
    return asked;
}

bool SingleInstance::AskFirstToShow() const {
    if (folder_.empty()) return false;
    SocketAddress address(kel::text::WideToUtf8(folder_), SocketFile());
    if (!address.Valid()) return false;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool connected = ::connect(fd, address.Get(), address.Size()) == 0;
    ::close(fd);
    return connected;
}

} // namespace ormandel
