#pragma once
// A named block of memory shared between programs (a named file mapping:
// OpenFileMappingA, MapViewOfFile). Here it is a POSIX shared-memory object.
// Windows keeps such names per session; here the user id is added to the
// name, so "Kestrip" is the object "/Kestrip-<uid>".
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/hook/hook_export.h"

namespace kel::hook {

// The POSIX object name for a block name; empty when the name is unusable
// (empty, or holding '/').
KEL_HOOK_API std::string SharedBlockObjectName(const std::string& name);

// Opens the block on every access and closes it right after, so the values read
// are always the current ones and nothing is held between accesses.
class KEL_HOOK_API SharedBlock {
public:
    // A block smaller than minimumSize counts as missing for every access.
    explicit SharedBlock(std::string name, size_t minimumSize = 0);

    // Copy size bytes at offset out of or into the block. False, with nothing
    // read or written, when the block is missing, smaller than offset + size,
    // or smaller than its minimum size, or not private to this user (owned by another user, or open to others).
    bool Read(size_t offset, void* out, size_t size) const;
    bool Write(size_t offset, const void* in, size_t size) const;

private:
    bool Access(size_t offset, void* buffer, size_t size, bool write) const;
    std::string objectName_;
    size_t minimumSize_;
};

// Creates a block (the owning program's side, CreateFileMappingA) with the
// given size, zero-filled and open to this user only; removes it when it goes.
// A named file mapping goes away with the last program that has it open;
// here a block outlives an owner that was killed, so the owner holds a lock
// on it while it lives, and a block nobody holds is taken over.
class KEL_HOOK_API SharedBlockOwner {
public:
    SharedBlockOwner(std::string name, size_t size);
    SharedBlockOwner(const SharedBlockOwner&) = delete;
    SharedBlockOwner& operator=(const SharedBlockOwner&) = delete;
    ~SharedBlockOwner();

    // False when the block could not be created (another owner holds the
    // name, or no memory).
    bool Created() const { return fd_ >= 0; }

private:
    bool Create(size_t size);
    std::string objectName_;
    int fd_ = -1; // open, and locked, while the block is ours
};

} // namespace kel::hook
