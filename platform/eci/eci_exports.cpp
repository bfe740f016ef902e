// The exported ECI functions: each finds its instance by handle, so a stale
// or foreign handle is answered with a failure instead of a crash.
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/eci/eci.h"
#include "platform/eci/eci_instance.h"

namespace {

using kel::eci::Instance;

std::mutex g_lock;
int g_nextId = 1;

std::unordered_map<ECIHand, std::shared_ptr<Instance>>& Instances() {
    static auto* instances = new std::unordered_map<ECIHand, std::shared_ptr<Instance>>();
    return *instances;
}

std::shared_ptr<Instance> Find(ECIHand hand) {
    std::lock_guard guard(g_lock);
    auto found = Instances().find(hand);
    return found == Instances().end() ? nullptr : found->second;
}

} // namespace

extern "C" {

ECIHand eciNew(void) {
    kel::eci::TestHooks hooks = kel::eci::TestHooks::FromEnvironment();
    kel::eci::CallLog log(hooks.callLogPath);
    if (hooks.failNew) {
        log.Write("0 eciNew = null");
        return nullptr;
    }
    std::lock_guard guard(g_lock);
    int id = g_nextId++;
    auto instance = std::make_shared<Instance>(id, std::move(hooks));
    ECIHand hand = instance.get();
    Instances().emplace(hand, instance);
    instance->Log("eciNew");
    return hand;
}

ECIHand eciDelete(ECIHand hand) {
    std::shared_ptr<Instance> instance;
    {
        std::lock_guard guard(g_lock);
        auto found = Instances().find(hand);
        if (found == Instances().end()) return hand;
        instance = std::move(found->second);
        Instances().erase(found);
    }
    instance->Log("eciDelete");
    instance->MarkDeleted();
    instance->WaitIdle();
    return nullptr;
}

int eciSetParam(ECIHand hand, int parameter, int value) {
    auto instance = Find(hand);
    return instance ? instance->SetParam(parameter, value) : -1;
}

int eciGetParam(ECIHand hand, int parameter) {
    auto instance = Find(hand);
    return instance ? instance->GetParam(parameter) : -1;
}

int eciCopyVoice(ECIHand hand, int from, int to) {
    auto instance = Find(hand);
    return instance && instance->CopyVoice(from, to) ? ECI_TRUE : ECI_FALSE;
}

int eciSetVoiceParam(ECIHand hand, int voice, int parameter, int value) {
    auto instance = Find(hand);
    return instance ? instance->SetVoiceParam(voice, parameter, value) : -1;
}

int eciGetVoiceParam(ECIHand hand, int voice, int parameter) {
    auto instance = Find(hand);
    return instance ? instance->GetVoiceParam(voice, parameter) : -1;
}

void eciRegisterCallback(ECIHand hand, ECICallback callback, void* data) {
    if (auto instance = Find(hand)) instance->RegisterCallback(hand, callback, data);
}

int eciSetOutputBuffer(ECIHand hand, int size, short* buffer) {
    auto instance = Find(hand);
    return instance && instance->SetOutputBuffer(size, buffer) ? ECI_TRUE : ECI_FALSE;
}

int eciAddText(ECIHand hand, const char* text) {
    auto instance = Find(hand);
    return instance && instance->AddText(text) ? ECI_TRUE : ECI_FALSE;
}

int eciInsertIndex(ECIHand hand, int index) {
    auto instance = Find(hand);
    return instance && instance->InsertIndex(index) ? ECI_TRUE : ECI_FALSE;
}

int eciSynthesize(ECIHand hand) {
    auto instance = Find(hand);
    return instance && instance->Synthesize() ? ECI_TRUE : ECI_FALSE;
}

int eciSynchronize(ECIHand hand) {
    auto instance = Find(hand);
    return instance && instance->Synchronize() ? ECI_TRUE : ECI_FALSE;
}

int eciClearInput(ECIHand hand) {
    auto instance = Find(hand);
    return instance && instance->ClearInput() ? ECI_TRUE : ECI_FALSE;
}

void eciErrorMessage(ECIHand hand, void* buffer) {
    if (!buffer) return;
    auto instance = Find(hand);
    std::string message = instance ? instance->ErrorMessage() : "Unknown instance.";
    size_t length = std::min(message.size(), static_cast<size_t>(ECI_ERROR_MESSAGE_SIZE - 1));
    std::memcpy(buffer, message.data(), length);
    static_cast<char*>(buffer)[length] = '\0';
}

} // extern "C"
