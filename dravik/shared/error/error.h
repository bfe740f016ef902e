#pragma once
// The library's one exception type. Its text is exactly the line the log
// shows for the failure, such as "Error(CSettings::Load): can not load
// settings document ...", so a catch site logs what() as it stands.
#include <stdexcept>
#include <string>

namespace Dravik {

class CError : public std::runtime_error {
public:
    explicit CError(const std::string& text) : std::runtime_error(text) {}
    explicit CError(const char* text) : std::runtime_error(text) {}
};

} // namespace Dravik
