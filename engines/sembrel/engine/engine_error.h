#pragma once
// What Sembrel throws where a part of a voice cannot go on, with the text its
// debug log prints; the voice object catches it and the voice does not start.
#include <stdexcept>
#include <string>

namespace sembrel {

class EngineError : public std::runtime_error {
public:
    explicit EngineError(const std::string& text) : std::runtime_error(text) {}
};

} // namespace sembrel
