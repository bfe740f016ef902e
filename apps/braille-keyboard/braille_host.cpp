#include "apps/braille-keyboard/braille_host.h"

#include <cstdio>
#include <cstdlib>
#include <random>

#include <dlfcn.h>
#include <sys/random.h>

#include "platform/hook/desktop.h"
#include "tavu/access_string.h"
#include "tavu/braille_keys.h"
#include "tavu/braille_shared_state.h"
#include "tavu/key_sender.h"

namespace braille {

using namespace kel::hook;
using tavu::BrailleSharedState;

namespace {

// The access string the library is to be given: the one set for it, or one
// made up now and set for it in this process only.
std::string AccessString() {
    if (const char* set = std::getenv(tavu::kAccessVariable); set != nullptr && *set != '\0') {
        return set;
    }
    unsigned char bytes[16] = {};
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        std::random_device device;
        for (unsigned char& byte : bytes) {
            byte = static_cast<unsigned char>(device());
        }
    }
    std::string access;
    for (unsigned char byte : bytes) {
        static const char kHex[] = "0123456789abcdef";
        access += kHex[byte >> 4];
        access += kHex[byte & 15];
    }
    ::setenv(tavu::kAccessVariable, access.c_str(), 1);
    return access;
}

} // namespace

BrailleHost::~BrailleHost() { Stop(); }

void BrailleHost::NotifyWindow::OnMessage(uint32_t message, uint32_t wParam, uint32_t lParam) {
    // wParam 0: braille mode changed. The other notices (the cell typed) are
    // for announcing what was typed, which this program does not do.
    if (message == tavu::kNoticeMessage && wParam == 0) {
        host_.OnModeChange(lParam);
    }
}

bool BrailleHost::SetField(size_t offset, uint32_t value) const {
    uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                        static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    return SharedBlock(kBlockName).Write(offset, bytes, sizeof bytes);
}

LayoutId BrailleHost::TypingLayout() {
    // Windows reads the keys of the chords in the window's layout, which the
    // language of the braille follows; here the language decides the layout.
    switch (shared_.Language()) {
    case 1: return LAYOUT_US_ENGLISH;
    case 2: return LAYOUT_PERSIAN;
    default: return x11_->ForegroundLayout();
    }
}

void BrailleHost::UpdateGrabs() {
    // Insert held lets the letter keys through, as the hook does.
    bool take = brailleMode_ && !insertHeld_;
    if (take == keysTaken_) {
        return;
    }
    keysTaken_ = take;
    if (!take) {
        x11_->GiveBackKeys();
    } else if (!x11_->TakeKeys(tavu::IsBrailleRelevant)) {
        std::fprintf(stderr, "braille-keyboard: another program holds some of the letter keys; "
                             "braille mode cannot keep them from the other windows\n");
    }
}

void BrailleHost::OnModeChange(uint32_t mode) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        brailleMode_ = mode != 0;
        UpdateGrabs();
    }
    std::printf("braille mode %s\n", mode != 0 ? "on" : "off");
    std::fflush(stdout);
}

HookVerdict BrailleHost::WatchInsert(const KeyEvent& event) {
    if (event.vk == VK_INSERT && !event.injected) {
        std::lock_guard<std::mutex> guard(lock_);
        insertHeld_ = event.message == WM_KEYDOWN || event.message == WM_SYSKEYDOWN;
        UpdateGrabs();
    }
    return HookVerdict::Pass;
}

bool BrailleHost::Start(const BrailleOptions& options, const std::string& libraryPath, std::string& error) {
    // Set before any thread runs: the environment is not safe to change later.
    std::string access = AccessString();
    x11_ = x11::X11Desktop::Open(nullptr, error);
    if (!x11_) {
        error += ". It needs an X11 session (under Wayland only X11 programs see its keys)";
        return false;
    }
    block_ = std::make_unique<SharedBlockOwner>(kBlockName, BrailleSharedState::kSize);
    if (!block_->Created()) {
        block_.reset();
        // One a killed braille keyboard left is taken over: this one is held.
        error = std::string("the shared state /dev/shm") + SharedBlockObjectName(kBlockName) +
                " is held: another braille keyboard runs";
        Stop();
        return false;
    }
    Desktop& desktop = Desktop::System();
    windowId_ = desktop.AddWindow(window_);
    brailleMode_ = options.on;
    SetField(BrailleSharedState::kNotifyWindowOffset, windowId_);
    SetField(BrailleSharedState::kModeOffset, options.on ? 1 : 0);
    SetField(BrailleSharedState::kLanguageOffset, options.language);

    x11_->SetTypingLayout([this] { return TypingLayout(); });
    x11_->SetOnLost([this] {
        if (onLost_) {
            onLost_();
        }
    });
    if (!x11_->Start(desktop)) {
        error = "could not start reading the keyboard";
        Stop();
        return false;
    }
    if (!x11_->TakeCtrlAltKey(VK_F12)) {
        std::fprintf(stderr, "braille-keyboard: another program holds Ctrl+Alt+F12; "
                             "that program also sees it when it switches braille mode\n");
    }
    insertWatch_ = desktop.Hooks().Install([this](int, const KeyEvent& event) { return WatchInsert(event); });

    library_ = ::dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    auto install = library_ ? reinterpret_cast<int32_t (*)(const char*)>(::dlsym(library_, "_InsVorqManager"))
                            : nullptr;
    uninstall_ = library_ ? reinterpret_cast<int32_t (*)()>(::dlsym(library_, "_InsVorqManagerUn")) : nullptr;
    if (!install || !uninstall_) {
        error = "cannot load the braille hook " + libraryPath + ": " +
                (library_ ? "its functions are missing" : ::dlerror());
        Stop();
        return false;
    }
    if (install(access.c_str()) != 1) {
        error = "the braille hook refused to install";
        Stop();
        return false;
    }
    {
        std::lock_guard<std::mutex> guard(lock_);
        UpdateGrabs();
    }
    return true;
}

void BrailleHost::Stop() {
    if (uninstall_) {
        uninstall_();
        uninstall_ = nullptr;
    }
    Desktop& desktop = Desktop::System();
    if (insertWatch_) {
        desktop.Hooks().Remove(insertWatch_);
        insertWatch_ = 0;
    }
    if (x11_) {
        x11_->Stop();
    }
    // Unloading the library waits for its threads, which may still type or
    // tell this program about a switch.
    if (library_) {
        ::dlclose(library_);
        library_ = nullptr;
    }
    // Gives every grab back and leaves the desktop without a back end.
    x11_.reset();
    if (windowId_) {
        desktop.RemoveWindow(windowId_);
        windowId_ = 0;
    }
    block_.reset();
}

} // namespace braille
