#pragma once
// A file speak writes (the WAV, the events): every write and the close are
// checked, and a file that could not be written whole is removed, so a
// failure never leaves a truncated file behind. Only a regular file that this
// object created or truncated is removed; standard output ("-"), a device or
// a pipe named as the output (/dev/stdout, /dev/full) is left as it is.
// Writes gather in a buffer of the size asked for, so audio that arrives in
// small blocks reaches the file in large writes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace speak {

class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates or truncates path ("-": standard output, where writing starts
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
    // Flushes and closes the file; a failed close is a failed write.
    bool Close(std::string& error);
    // Closes and removes an output that was not written whole.
    void Discard();

    // The output as messages name it.
    const std::string& Name() const { return name_; }
    bool StandardOutput() const { return standardOutput_; }

private:
    bool WriteOut(const char* data, size_t size, std::string& error);
    std::string Failure(const char* what) const;

    int fd_ = -1;
    std::string path_, name_;
    bool standardOutput_ = false;
    bool regular_ = false;
    bool seekable_ = false;
    long long start_ = 0;
    int unfinishedSlot_ = -1; // removed should a signal end the program
    std::vector<char> buffer_;
    size_t buffered_ = 0;
};

} // namespace speak
