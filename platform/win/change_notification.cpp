#include "platform/win/change_notification.h"

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include "platform/text/utf.h"
#include "platform/win/last_error.h"

namespace {

class ChangeWatch : public kel::win::Waitable {
public:
    ChangeWatch(int fd, bool subtree, DWORD filter) : fd_(fd), subtree_(subtree), filter_(filter) {}
    ~ChangeWatch() override { ::close(fd_); }
    int Descriptor() const override { return fd_; }

    bool AddFolder(const std::string& folder) {
        uint32_t mask = IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
        if (filter_ & (FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME | FILE_NOTIFY_CHANGE_CREATION))
            mask |= IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
        if (filter_ & (FILE_NOTIFY_CHANGE_ATTRIBUTES | FILE_NOTIFY_CHANGE_SECURITY)) mask |= IN_ATTRIB;
        if (filter_ & (FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE)) mask |= IN_MODIFY | IN_CLOSE_WRITE;
        if (filter_ & FILE_NOTIFY_CHANGE_LAST_ACCESS) mask |= IN_ACCESS;
        if (subtree_) mask |= IN_CREATE | IN_MOVED_TO; // to follow new subfolders
        int wd = inotify_add_watch(fd_, folder.c_str(), mask);
        if (wd < 0) return false;
        folders_[wd] = folder;
        if (subtree_) {
            std::error_code ec;
            for (auto it = std::filesystem::directory_iterator(folder, ec);
                 !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
                if (it->is_directory(ec) && !it->is_symlink(ec)) AddFolder(it->path().string());
        }
        return true;
    }

    DWORD Wait(DWORD ms) override {
        using Clock = std::chrono::steady_clock;
        auto deadline = Clock::now() + std::chrono::milliseconds(ms == INFINITE ? 0 : ms);
        while (!pending_) {
            int timeout = -1;
            if (ms != INFINITE) {
                auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
                timeout = left > 0 ? static_cast<int>(left) : 0;
            }
            pollfd p {fd_, POLLIN, 0};
            int r = ::poll(&p, 1, timeout);
            if (r < 0 && errno != EINTR) return WAIT_FAILED;
            if (r > 0)
                Drain();
            else if (r == 0)
                break;
        }
        return pending_ ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
    }

    void Next() {
        pending_ = false;
        Drain();
    }

private:
    // Reads every queued event; a relevant one signals the handle.
    void Drain() {
        alignas(inotify_event) char buffer[8192];
        while (true) {
            ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0) return;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
                OnEvent(*e);
            }
        }
    }

    void OnEvent(const inotify_event& e) {
        if (e.mask & IN_Q_OVERFLOW) {
            pending_ = true;
            return;
        }
        if (e.mask & IN_IGNORED) {
            folders_.erase(e.wd);
            return;
        }
        bool dir = e.mask & IN_ISDIR;
        if (subtree_ && dir && (e.mask & (IN_CREATE | IN_MOVED_TO)) && e.len) {
            auto it = folders_.find(e.wd);
            if (it != folders_.end()) AddFolder(it->second + "/" + e.name);
        }
        if (e.mask & (IN_DELETE_SELF | IN_MOVE_SELF)) pending_ = true;
        if (e.mask & (IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO)) {
            DWORD names = dir ? FILE_NOTIFY_CHANGE_DIR_NAME : FILE_NOTIFY_CHANGE_FILE_NAME;
            if (filter_ & names) pending_ = true;
            if ((e.mask & IN_CREATE) && (filter_ & FILE_NOTIFY_CHANGE_CREATION)) pending_ = true;
        }
        if ((e.mask & IN_ATTRIB) && (filter_ & (FILE_NOTIFY_CHANGE_ATTRIBUTES | FILE_NOTIFY_CHANGE_SECURITY)))
            pending_ = true;
        if ((e.mask & (IN_MODIFY | IN_CLOSE_WRITE)) &&
            (filter_ & (FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE)))
            pending_ = true;
        if ((e.mask & IN_ACCESS) && (filter_ & FILE_NOTIFY_CHANGE_LAST_ACCESS)) pending_ = true;
    }

    int fd_;
    bool subtree_;
    DWORD filter_;
    bool pending_ = false;
    std::map<int, std::string> folders_;
};

ChangeWatch* FromHandle(HANDLE handle) {
    if (!handle || handle == INVALID_HANDLE_VALUE) return nullptr;
    return dynamic_cast<ChangeWatch*>(static_cast<kel::win::Waitable*>(handle));
}

} // namespace

HANDLE FindFirstChangeNotificationW(LPCWSTR path, BOOL watchSubtree, DWORD filter) {
    if (!path || !*path || !filter) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::string folder = kel::text::WideToUtf8(path);
    for (char& c : folder)
        if (c == '\\') c = '/';
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return INVALID_HANDLE_VALUE;
    }
    auto* watch = new ChangeWatch(fd, watchSubtree != FALSE, filter);
    if (!watch->AddFolder(folder)) {
        delete watch;
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    SetLastError(ERROR_SUCCESS);
    return watch->Handle();
}

BOOL FindNextChangeNotification(HANDLE handle) {
    ChangeWatch* watch = FromHandle(handle);
    if (!watch) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    watch->Next();
    return TRUE;
}

BOOL FindCloseChangeNotification(HANDLE handle) {
    ChangeWatch* watch = FromHandle(handle);
    if (!watch) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    delete watch;
    return TRUE;
}
