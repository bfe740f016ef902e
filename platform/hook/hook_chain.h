#pragma once
// The chain of low-level keyboard hooks (SetWindowsHookEx with WH_KEYBOARD_LL,
// UnhookWindowsHookEx, CallNextHookEx). A hook answers Pass to hand the event
// on to the next hook (CallNextHookEx) or Swallow to stop it there.
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/hook/hook_export.h"
#include "platform/hook/hook_types.h"

namespace kel::hook {

using HookProc = std::function<HookVerdict(int code, const KeyEvent& event)>;

class KEL_HOOK_API HookChain {
public:
    virtual ~HookChain() = default;
    // Returns the new hook's handle, or 0 when it could not be installed.
    virtual HookHandle Install(HookProc proc) = 0;
    // False when the handle names no installed hook.
    virtual bool Remove(HookHandle handle) = 0;
};

// The chain of one desktop. Hooks run on the thread that dispatches the event,
// newest first; an event nobody swallows reaches the focused window.
class KEL_HOOK_API LocalHookChain : public HookChain {
public:
    HookHandle Install(HookProc proc) override;
    bool Remove(HookHandle handle) override;

    HookVerdict Dispatch(const KeyEvent& event);
    size_t LiveHooks() const;

private:
    struct Entry {
        HookHandle handle;
        std::shared_ptr<const HookProc> proc;
    };
    mutable std::mutex lock_;
    std::vector<Entry> hooks_; // oldest first
    HookHandle nextHandle_ = 1;
};

} // namespace kel::hook
