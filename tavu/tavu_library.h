#pragma once
// One loaded copy of the library: its state, its keyboard hook and the chord
// thread, over the platform it was given. Exports and tests drive it alike.
#include <cstdint>
#include <mutex>

#include "platform/hook/hook_types.h"
#include "tavu/braille_shared_state.h"
#include "tavu/chord_translator.h"
#include "tavu/hook_state.h"
#include "tavu/key_sender.h"
#include "tavu/keyboard_hook.h"
#include "tavu/tavu_platform.h"

namespace tavu {

class TavuLibrary {
public:
    explicit TavuLibrary(TavuPlatform platform);
    TavuLibrary(const TavuLibrary&) = delete;
    TavuLibrary& operator=(const TavuLibrary&) = delete;
    // Takes its hook out of the chain, so no event reaches code that is gone.
    // Worker threads must have been joined by the platform's owner first.
    ~TavuLibrary();

    // Installs the hook when access is the configured access string. 1 when
    // the hook is in place (also when it already was: a second call adds no
    // second hook); 0 for a null or wrong string or a failed installation.
    int32_t Install(const char* access);
    // Removes the hook, if any. Always 1.
    int32_t Uninstall();

    HookState& State() { return state_; }
    bool Installed() const;

private:
    TavuPlatform platform_;
    HookState state_;
    BrailleSharedState shared_;
    KeySender sender_;
    ChordTranslator translator_;
    KeyboardHook hook_;
    mutable std::mutex installLock_;
    kel::hook::HookHandle handle_ = 0;
};

} // namespace tavu
