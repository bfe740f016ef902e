#include "platform/hook/hook_chain.h"

#include <algorithm>

namespace kel::hook {

HookHandle LocalHookChain::Install(HookProc proc) {
    if (!proc) {
        return 0;
    }
    std::lock_guard<std::mutex> guard(lock_);
    HookHandle handle = nextHandle_++;
    if (nextHandle_ == 0) {
        nextHandle_ = 1;
    }
    hooks_.push_back({handle, std::make_shared<const HookProc>(std::move(proc))});
    return handle;
}

bool LocalHookChain::Remove(HookHandle handle) {
    std::lock_guard<std::mutex> guard(lock_);
    auto it = std::find_if(hooks_.begin(), hooks_.end(), [&](const Entry& e) { return e.handle == handle; });
    if (it == hooks_.end()) {
        return false;
    }
    hooks_.erase(it);
    return true;
}

HookVerdict LocalHookChain::Dispatch(const KeyEvent& event) {
    // A hook may inject keys or remove itself while it runs, so it is called
    // outside the lock on a snapshot of the chain.
    std::vector<std::shared_ptr<const HookProc>> snapshot;
    {
        std::lock_guard<std::mutex> guard(lock_);
        for (auto it = hooks_.rbegin(); it != hooks_.rend(); ++it) {
            snapshot.push_back(it->proc);
        }
    }
    for (const auto& proc : snapshot) {
        if ((*proc)(HC_ACTION, event) == HookVerdict::Swallow) {
            return HookVerdict::Swallow;
        }
    }
    return HookVerdict::Pass;
}

size_t LocalHookChain::LiveHooks() const {
    std::lock_guard<std::mutex> guard(lock_);
    return hooks_.size();
}

} // namespace kel::hook
