#include "platform/hook/x11/x11_error_trap.h"

#include <map>
#include <mutex>

#include <X11/Xlib.h>

namespace kel::hook::x11 {
namespace {

std::mutex countsLock;
std::map<Display*, unsigned long> errorCounts;

int CountError(Display* display, XErrorEvent*) {
    std::lock_guard<std::mutex> guard(countsLock);
    ++errorCounts[display];
    return 0;
}

unsigned long ErrorsOf(Display* display) {
    std::lock_guard<std::mutex> guard(countsLock);
    return errorCounts[display];
}

} // namespace

X11ErrorTrap::X11ErrorTrap(_XDisplay* display) : display_(display) {
    // One handler for the whole process: Xlib has no other kind.
    static std::once_flag installed;
    std::call_once(installed, [] { XSetErrorHandler(CountError); });
    XSync(display_, False);
    before_ = ErrorsOf(display_);
}

bool X11ErrorTrap::Passed() {
    XSync(display_, False);
    return ErrorsOf(display_) == before_;
}

} // namespace kel::hook::x11
