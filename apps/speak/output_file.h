#pragma once
// A file speak writes (the WAV, the events): every write and the close are
// checked, and a file that could not be written whole is removed, so a
// failure never leaves a truncated file behind. Only a regular file that this
// object created or truncated is removed; a device or a pipe named as the
// output (/dev/stdout, /dev/full) is left as it is.
#include <cstddef>
#include <string>

namespace speak {

class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates or truncates path. False, with the reason in error, when it cannot.
    bool Open(const std::string& path, std::string& error);
    bool Write(const void* data, size_t size, std::string& error);
    // Writes at an offset from the start (a header fixed up at the end); false
    // when the output cannot seek (a pipe), with the reason in error.
    bool WriteAt(const void* data, size_t size, long long offset, std::string& error);
    bool Seekable() const { return seekable_; }
    // Closes the file; a failed close is a failed write.
    bool Close(std::string& error);
    // Closes and removes an output that was not written whole.
    void Discard();

    const std::string& Path() const { return path_; }

private:
    std::string Failure(const char* what) const;

    int fd_ = -1;
    std::string path_;
    bool regular_ = false;
    bool seekable_ = false;
};

// The text of a file given with -f: false, with the reason in error, for a
// folder or a file that cannot be read.
bool ReadTextFile(const std::string& path, std::string& text, std::string& error);

} // namespace speak
