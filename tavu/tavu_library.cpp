#include "tavu/tavu_library.h"

#include "tavu/access_string.h"

namespace tavu {

TavuLibrary::TavuLibrary(TavuPlatform platform)
    : platform_(std::move(platform)), shared_(platform_.blockName), sender_(platform_, state_),
      translator_(platform_, state_, shared_, sender_), hook_(platform_, state_, shared_, translator_) {}

TavuLibrary::~TavuLibrary() { Uninstall(); }

int32_t TavuLibrary::Install(const char* access) {
    if (!AccessGranted(access)) {
        return 0;
    }
    std::lock_guard<std::mutex> guard(installLock_);
    if (handle_ != 0) {
        return 1;
    }
    handle_ = platform_.hooks.Install(
        [this](int code, const kel::hook::KeyEvent& event) { return hook_.Proc(code, event); });
    return handle_ != 0 ? 1 : 0;
}

int32_t TavuLibrary::Uninstall() {
    std::lock_guard<std::mutex> guard(installLock_);
    if (handle_ != 0) {
        platform_.hooks.Remove(handle_);
        handle_ = 0;
    }
    return 1;
}

bool TavuLibrary::Installed() const {
    std::lock_guard<std::mutex> guard(installLock_);
    return handle_ != 0;
}

} // namespace tavu
