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

    // The file the failure is about; empty when the text says or no file is.
    const std::wstring& File() const { return file_; }

private:
    std::wstring file_;
};

} // namespace Dravik
