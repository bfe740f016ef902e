#include "engines/sembrel/engine/c_dravik.h"

#include <cerrno>

CDravik::~CDravik() { Unload(); }

bool CDravik::Bind(const std::wstring& libraryPath, std::string& error) {
    if (!exports_) exports_ = sembrel::BindDravik(libraryPath, error);
    return exports_ != nullptr;
}

bool CDravik::Load(const std::wstring& settingsPath, uint32_t lexiconFlags, int32_t voiceIndex, uint32_t pipelineFlags,
                   int32_t hostMode) {
    if (!exports_) return false;
    handle_ = exports_->load(settingsPath.c_str(), lexiconFlags, voiceIndex, pipelineFlags, hostMode);
    return handle_ != nullptr;
}

void CDravik::Unload() {
    if (exports_ && handle_) exports_->unload(handle_);
    handle_ = nullptr;
}

void CDravik::SetOptions(uint32_t id, int32_t value) {
    if (exports_) exports_->setOptions(handle_, id, value);
}

void CDravik::RegisterCallback(TextAnalysisCallback callback, void* context) {
    if (exports_) exports_->registerCallback(handle_, callback, context);
}

bool CDravik::VeskWords(TextFragment** first) {
    if (!exports_ || !handle_) return true;
    exports_->veskWords(handle_, first);
    return errno != ENOMEM;
}

int32_t CDravik::VeskLetter(uint32_t letter, char* buffer, int32_t size) {
    if (!exports_ || !handle_) {
        if (buffer && size > 0) buffer[0] = '\0';
        return 0;
    }
    return exports_->veskLetter(handle_, letter, buffer, size);
}

void CDravik::ClearWords(TextFragment** first) {
    if (exports_) exports_->clearWords(handle_, first);
}

void CDravik::ReloadUserDictionary() {
    if (exports_ && handle_) exports_->reloadUserDictionary(handle_);
}
