#pragma once
// One copy of the program per user. The first copy holds a lock on a file in
// the user's own temporary folder for as long as it runs; once its window is
// set up it listens on a local socket beside it. A later copy that finds the
// lock taken connects to the socket, which asks the first copy to show its
// window, and ends; before the first copy listens it ends without a word.
#include <string>

namespace ormandel {

class SingleInstance {
public:
    // folder: the per-user temporary folder (ending in '/'); name: the
    // program's fixed name for its lock and socket.
    SingleInstance(std::wstring folder, std::wstring name);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    enum class Role { First, Later };
    // Takes the lock. A copy that cannot make the lock file at all runs as
    // the first one, as a program whose mutex cannot be made goes on.
    Role Claim();

    // The first copy, set up: listens for later copies. False when the
    // socket cannot be made.
    bool Publish();
    // The socket to watch for a later copy's request; -1 before Publish.
    int ListenDescriptor() const { return listener_; }
    // Accepts the waiting connections; true when one came from a copy run by
    // this user, which asks for the window.
    bool TakeRequests();

    // A later copy: asks the first one to show its window. False when the
    // first copy is not listening yet.
    bool AskFirstToShow() const;

private:
    std::string LockPath() const;
    std::string SocketPath() const;
    std::string SocketFile() const;

    std::wstring folder_;
    std::wstring name_;
    int lock_ = -1;
    int listener_ = -1;
};

// The name of the program's lock and socket: the program name in capitals, a
// hyphen and the program's own GUID.
extern const wchar_t* const kInstanceName;

} // namespace ormandel
