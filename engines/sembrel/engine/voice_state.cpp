#include "engines/sembrel/engine/voice_state.h"

#include <cstdio>

#include "engines/sembrel/engine/load_flags.h"
#include "engines/sembrel/engine/shared_state.h"

namespace sembrel {

VoiceState::VoiceState(EngineEnvironment environment) : environment(std::move(environment)), id(NewEngineId()) {}

uint32_t VoiceState::OutputRate() const { return format ? format->nSamplesPerSec : 22050; }

uint32_t VoiceState::OutputChannels() const { return format && format->nChannels ? format->nChannels : 1; }

int32_t VoiceState::VoiceIndex() const { return VoiceIndexFor(voices, settings.enName, espeakMode); }

bool VoiceState::OwnsMbrola() const { return !espeakMode && Shared().mbrolaLoaded && Shared().mbrolaVoice == id; }

bool VoiceState::AbortRequested() const { return site && (site->GetActions() & SPVES_ABORT); }

void VoiceState::Fail(const std::string& why) {
    log.Write(why + "\r\n");
    std::fprintf(stderr, "Sembrel: the voice did not start: %s\n", why.c_str());
}

void VoiceState::FailRequest(const std::string& why) {
    requestFailed = true;
    log.Write(why + "\r\n");
    std::fprintf(stderr, "Sembrel: %s\n", why.c_str());
}

void VoiceState::FailRequestForMemory(const std::string& what) {
    requestOutOfMemory = true;
    FailRequest("not enough memory: " + what);
}

} // namespace sembrel
