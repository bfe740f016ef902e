#pragma once
// An X server of its own (Xvfb) for one test, on a display number it picks,
// and xdotool to press keys on it.
#include <string>
#include <vector>

#include <sys/types.h>

namespace kel::testing {

class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // ":N"; empty when the server did not start.
    const std::string& Name() const { return name_; }
    // Runs xdotool with the arguments on this display; its exit status.
    int Xdotool(const std::vector<std::string>& args) const;
    // xdotool key KEYS (such as "ctrl+F11").
    int Key(const std::string& keys) const { return Xdotool({"key", keys}); }
    // The modifier state of the display's keyboard (Num Lock's bit among it).
    unsigned State() const;

private:
    pid_t pid_ = -1;
    std::string name_;
};

} // namespace kel::testing
