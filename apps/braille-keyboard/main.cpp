// braille-keyboard: six-key braille typed into the focused window of an X11
// desktop through Tavu, until SIGINT or SIGTERM.
#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <pthread.h>
#include <unistd.h>

#include "apps/braille-keyboard/braille_host.h"
#include "apps/braille-keyboard/braille_options.h"

namespace {

// The library as the build tree and an installation lay it out: lib/ beside bin/.
std::string LibraryPath() {
    std::error_code failed;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
    return (program.parent_path().parent_path() / "lib" / "libtavu.so").string();
}

const char* LanguageName(uint32_t language) {
    switch (language) {
    case 1: return "English";
    case 2: return "Persian";
    default: return "automatic";
    }
}

} // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = braille::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "braille-keyboard: %s\n%s", error.c_str(), braille::Usage());
        return 2;
    }
    if (options->help) {
        std::fputs(braille::Usage(), stdout);
        return 0;
    }
    // The signals that end the program are taken by this thread alone; every
    // thread started later inherits the mask.
    sigset_t ending;
    sigemptyset(&ending);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaddset(&ending, signal);
    }
    pthread_sigmask(SIG_BLOCK, &ending, nullptr);
    // A closed output or X connection is an error to handle, not a reason to
    // end without giving the keys back.
    std::signal(SIGPIPE, SIG_IGN);

    static std::atomic<bool> lost {false};
    braille::BrailleHost host;
    host.SetOnLost([] {
        lost = true;
        ::kill(::getpid(), SIGTERM);
    });
    if (!host.Start(*options, LibraryPath(), error)) {
        std::fprintf(stderr, "braille-keyboard: %s\n", error.c_str());
        return 1;
    }
    std::printf("braille keyboard ready: braille mode %s, language %s; Ctrl+Alt+F12 switches braille mode\n",
                options->on ? "on" : "off", LanguageName(options->language));
    std::fflush(stdout);

    int signal = 0;
    sigwait(&ending, &signal);
    host.Stop();
    if (lost) {
        std::fprintf(stderr, "braille-keyboard: the connection to the X display was lost\n");
        return 1;
    }
    return 0;
}
