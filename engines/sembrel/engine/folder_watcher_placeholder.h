#pragma once
// PLACEHOLDER until the folder watcher is built (a later issue): it remembers
// the folder it was asked to watch but starts no thread, so a change of
// voices.ini is not picked up while a voice lives; CSpeakEngine::ApplySettings
// is ready for it.
#include <string>

class CNotifyDirCheck {
public:
    using Callback = void (*)(int kind, const std::wstring& name, void* context);

    void Start(const std::wstring& folder, Callback callback, void* context) {
        folder_ = folder;
        callback_ = callback;
        context_ = context;
    }
    // Never waits without bound.
    void Stop() noexcept { callback_ = nullptr; }
    const std::wstring& Folder() const { return folder_; }
    bool Running() const { return callback_ != nullptr; }

private:
    std::wstring folder_;
    Callback callback_ = nullptr;
    void* context_ = nullptr;
};
