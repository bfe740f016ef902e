#pragma once
// The library's one exception type. Its text is exactly the line the log
// shows for the failure, such as "Error(CSettings::Load): can not load
// settings document ...", so a catch site logs what() as it stands. A reader
// whose text does not say which file it could not take may attach the file;
// the log names it beside the text, which stays as it was thrown.
#include <stdexcept>
#include <string>

namespace Dravik {

class CError : public std::runtime_error {
public:
    explicit CError(const std::string& text) : std::runtime_error(text) {}
    explicit CError(const char* text) : std::runtime_error(text) {}
    CError(const std::string& text, std::wstring file) : std::runtime_error(text), file_(std::move(file)) {}
    // A reader that could not read file says why, as the read failed then
    // ("Too many open files"): a look at the file afterwards may not see it.
    CError(const std::string& text, std::wstring file, std::string cause)
        : std::runtime_error(text), file_(std::move(file)), cause_(std::move(cause)) {}

    // The file the failure is about; empty when the text says or no file is.
    const std::wstring& File() const { return file_; }
    // Why the file could not be read; empty when it was read or is unknown.
    const std::string& Cause() const { return cause_; }

private:
    std::wstring file_;
    std::string cause_;
};

} // namespace Dravik
