#pragma once
// Passive key grabs on the root window: a grabbed key, pressed with the
// modifiers of the grab, goes to this program and to no other window (the X
// counterpart of a hook swallowing it). A grab is taken for the required
// modifiers with every combination of the optional ones, since X matches the
// modifier state exactly. Not thread-safe: the owner serialises the calls
// with its other uses of the display.
#include <vector>

struct _XDisplay;

namespace kel::hook::x11 {

class X11Grabs {
public:
    explicit X11Grabs(_XDisplay* display) : display_(display) {}

    // Takes the keys as one set; false when a grab was refused (another
    // program holds it), the others being kept.
    bool Take(int set, const std::vector<unsigned>& keycodes, unsigned required, unsigned optional);
    // Gives back every grab of the set.
    void GiveBack(int set);
    void GiveBackAll();

    bool IsTaken(unsigned keycode) const;
    // Lets go of the key's grabs for a moment, and takes them again.
    void Suspend(unsigned keycode);
    void Resume(unsigned keycode);

private:
    struct Grab {
        int set;
        unsigned keycode;
        unsigned required;
        unsigned optional;
    };
    void Apply(const Grab& grab, bool take);

    _XDisplay* display_;
    std::vector<Grab> grabs_;
};

} // namespace kel::hook::x11
