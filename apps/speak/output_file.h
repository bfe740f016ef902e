#pragma once
// A file speak writes (the WAV, the events): every write and the close are
// checked. A regular file is replaced whole (output_target.h): the output is
// written beside it under a temporary name and renamed over it only when it
// is whole, so a failure, a signal or a crash leaves the file that was there.
// Where a rename would change more than the file's content, the file is
// written in place, and only there an interruption leaves it cut short: a
// file with other hard links (which would keep the old content), and a file
// that may be written in a folder that takes no new file. Standard output
// ("-"), a FIFO or a device (/dev/stdout, /dev/full) is written where it
// stands and never removed.
// Writes gather in a buffer of the size asked for, so audio that arrives in
// small blocks reaches the file in large writes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "apps/speak/output_target.h"

namespace speak {

class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Starts the output to path ("-": standard output, where writing starts
    // at its present position). bufferBytes 0 writes through at once. False,
    // with the reason in error, when it cannot.
    bool Open(const std::string& path, std::string& error, size_t bufferBytes = 0);
    bool Write(const void* data, size_t size, std::string& error);
    // Writes out what the buffer holds.
    bool Flush(std::string& error);
    // Writes at an offset from where this object started writing (a header
    // fixed up at the end), after flushing; only where Seekable().
    bool WriteAt(const void* data, size_t size, long long offset, std::string& error);
    // False for a pipe, and for an output that appends (a write there could
    // not go back to the header).
    bool Seekable() const { return seekable_; }
    // Flushes, syncs and closes the file; a failed close is a failed write.
    // A file that replaces another waits for Commit.
    bool Close(std::string& error);
    // Puts the closed file in its target's place (nothing to do for an
    // output written where it stands); false, with the reason, when it
    // cannot, and the new file is removed.
    bool Commit(std::string& error);
    // Closes and removes an output that was not written whole; the file
    // that was there stays.
    void Discard();

    // The output as messages name it.
    const std::string& Name() const { return name_; }
    bool StandardOutput() const { return standardOutput_; }

private:
    bool WriteOut(const char* data, size_t size, std::string& error);
    std::string Failure(const char* what) const;

    bool OpenTarget(const OutputTarget& target);
    bool OpenInPlace(const std::string& path);
    bool OpenBeside(const OutputTarget& target);

    int fd_ = -1;
    std::string name_;
    std::string target_, temporary_; // the file replaced, and the new one beside it
    bool standardOutput_ = false;
    bool seekable_ = false;
    long long start_ = 0;
    int unfinishedSlot_ = -1; // removed should a signal end the program
    std::vector<char> buffer_;
    size_t buffered_ = 0;
};

} // namespace speak
