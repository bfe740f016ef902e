// bench-braille: how long a braille chord takes to reach the focused window,
// with build/bin/braille-keyboard on an X server of its own (Xvfb). The
// chord's keys are pressed through XTest as a quick tap (both down, held,
// both up); the figure runs from the last key-up to the arrival of the
// character in a window of the bench's own. Beside it, alternately, a key
// braille mode lets through (the digit 1), from its key-down to its arrival:
// what X itself takes. Last, the X11 back end alone on a display of its own:
// a posted key from PostMessage to the character's arrival, for a letter on a
// key of the keyboard map and for Persian letters on spare key codes (six in
// turn, so each is mapped afresh).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "platform/hook/desktop.h"
#include "platform/hook/x11/x11_desktop.h"
#include "testing/child_program.h"
#include "testing/virtual_display.h"
#include "testing/x11_text_window.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

struct Options {
    int chords = 50;
    int holdMs = 20;
};

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Summary {
    double median, low, high, p90;
};

Summary Summarise(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {median, values.front(), values.back(), values[std::min(n - 1, n * 9 / 10)]};
}

class Keyboard {
public:
    explicit Keyboard(const std::string& display) : display_(XOpenDisplay(display.c_str())) {}
    ~Keyboard() {
        if (display_) XCloseDisplay(display_);
    }
    bool Ready() const { return display_ != nullptr; }
    // The key goes down or up; returns once the server has it.
    Clock::time_point Key(KeySym keysym, bool down) {
        XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, keysym), down ? True : False, CurrentTime);
        XSync(display_, False);
        return Clock::now();
    }

private:
    Display* display_;
};

struct Samples {
    std::vector<double> fromKeyUp, fromKeyDown, plain;
    int wrong = 0;
};

// One language: the host started, then chords and plain keys in turn.
bool Measure(const std::string& program, const std::string& language, KeySym second, const std::string& expected,
             const Options& options, Samples& samples) {
    kel::testing::VirtualDisplay display;
    if (display.Name().empty()) {
        std::fprintf(stderr, "bench-braille: Xvfb did not start\n");
        return false;
    }
    kel::testing::X11TextWindow window(display.Name());
    kel::testing::ChildProgram host(program, {"--on", "--language", language}, {{"DISPLAY", display.Name()}},
                                    kel::testing::ChildProgram::Read::OutputAndErrors);
    Keyboard keyboard(display.Name());
    if (!window.Ready() || !keyboard.Ready() || !host.WaitFor("braille keyboard ready", 10s)) {
        std::fprintf(stderr, "bench-braille: could not start: %s\n", host.Output().c_str());
        return false;
    }
    for (int i = 0; i < options.chords; ++i) {
        window.Clear();
        keyboard.Key(XK_f, true);
        Clock::time_point lastDown = keyboard.Key(second, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(options.holdMs));
        keyboard.Key(second, false);
        Clock::time_point lastUp = keyboard.Key(XK_f, false);
        Clock::time_point arrived;
        if (!window.WaitForPress(2s, arrived) || window.Text() != expected) {
            ++samples.wrong;
        } else {
            samples.fromKeyUp.push_back(Ms(arrived - lastUp));
            samples.fromKeyDown.push_back(Ms(arrived - lastDown));
        }
        window.Settle(100ms);

        window.Clear();
        Clock::time_point down = keyboard.Key(XK_1, true);
        bool passed = window.WaitForPress(2s, arrived);
        keyboard.Key(XK_1, false);
        if (passed) samples.plain.push_back(Ms(arrived - down));
        window.Settle(100ms);
    }
    host.Signal(SIGTERM);
    host.Exit(10s);
    return true;
}

// The back end alone: posted keys typed into the window.
bool MeasureTyping(int count, std::vector<double>& keymap, std::vector<double>& spare) {
    kel::testing::VirtualDisplay display;
    kel::testing::X11TextWindow window(display.Name());
    std::string error;
    // Before the back end, so that it outlives the back end's reader.
    kel::hook::Desktop desktop;
    auto x11 = kel::hook::x11::X11Desktop::Open(display.Name().c_str(), error);
    if (!window.Ready() || !x11) {
        std::fprintf(stderr, "bench-braille: could not start the back end: %s\n", error.c_str());
        return false;
    }
    kel::hook::LayoutId layout = kel::hook::LAYOUT_US_ENGLISH;
    x11->SetTypingLayout([&layout] { return layout; });
    if (!x11->Start(desktop)) {
        std::fprintf(stderr, "bench-braille: the back end did not start\n");
        return false;
    }
    kel::hook::WindowId focus = x11->FocusedWindow();
    // Keys whose Persian letters (ذ ش ز ی ث ب) the US keyboard map lacks.
    const uint32_t persianKeys[] = {'B', 'A', 'C', 'D', 'E', 'F'};
    for (int i = 0; i < count; ++i) {
        for (bool persian : {false, true}) {
            layout = persian ? kel::hook::LAYOUT_PERSIAN : kel::hook::LAYOUT_US_ENGLISH;
            uint32_t vk = persian ? persianKeys[i % 6] : 'B';
            window.Clear();
            Clock::time_point posted = Clock::now();
            desktop.PostMessage(focus, kel::hook::WM_KEYDOWN, vk, 0);
            Clock::time_point arrived;
            bool came = window.WaitForPress(2s, arrived);
            desktop.PostMessage(focus, kel::hook::WM_KEYUP, vk, 0);
            if (came) (persian ? spare : keymap).push_back(Ms(arrived - posted));
            window.Settle(20ms);
        }
    }
    return true;
}

void Print(const char* what, const std::vector<double>& values) {
    if (values.empty()) {
        std::printf("%-44s  no sample\n", what);
        return;
    }
    Summary s = Summarise(values);
    std::printf("%-44s %8.2f %8.2f %8.2f %8.2f %6zu\n", what, s.median, s.low, s.p90, s.high, values.size());
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--chords" && i + 1 < argc) {
            options.chords = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--hold-ms" && i + 1 < argc) {
            options.holdMs = std::max(0, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "Usage: bench-braille [--chords N (50)] [--hold-ms MS (20)]\n");
            return 2;
        }
    }
    std::error_code failed;
    std::string program =
        (std::filesystem::read_symlink("/proc/self/exe", failed).parent_path() / "braille-keyboard").string();

    struct Run {
        const char* language;
        KeySym second;
        const char* expected;
        const char* label;
    };
    // Chord 12: "b" on a key of the keyboard map; in Persian U+0628 on a spare key code.
    const Run runs[] = {{"en", XK_d, "b", "English chord 12 (b)"}, {"fa", XK_d, "\u0628", "Persian chord 12 (U+0628)"}};
    std::printf("%d chords per language, keys held %d ms; milliseconds\n", options.chords, options.holdMs);
    std::printf("%-44s %8s %8s %8s %8s %6s\n", "", "median", "min", "p90", "max", "n");
    for (const Run& run : runs) {
        Samples samples;
        if (!Measure(program, run.language, run.second, run.expected, options, samples)) return 1;
        std::printf("%s\n", run.label);
        Print("  last key-up to the character", samples.fromKeyUp);
        Print("  last key-down to the character", samples.fromKeyDown);
        Print("  a key let through, key-down to arrival", samples.plain);
        if (samples.wrong) std::printf("  %d chords did not type the character\n", samples.wrong);
    }
    std::vector<double> keymap, spare;
    if (!MeasureTyping(options.chords, keymap, spare)) return 1;
    std::printf("The X11 back end alone\n");
    Print("  posted key to arrival, a key of the map", keymap);
    Print("  posted key to arrival, a spare key mapped", spare);
    return 0;
}
