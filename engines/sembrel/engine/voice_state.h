#pragma once
// What one voice's start fixed and every part of its engine reads: where the
// engine's files lie, the output format, the voice's token, its voices.ini
// values, the voice table, the host, whether it speaks through eSpeak, the
// analysis binding and the debug log; and the request being spoken (its site
// and whether it was stopped).
#include <atomic>
#include <cstdint>
#include <string>

#include "engines/sembrel/engine/c_dravik.h"
#include "engines/sembrel/engine/debug_log.h"
#include "engines/sembrel/engine/engine_environment.h"
#include "engines/sembrel/engine/host_mode.h"
#include "engines/settings/voice_settings.h"
#include "engines/settings/voice_table.h"
#include "platform/sapi/sapi_interfaces.h"

namespace sembrel {

class VoiceState {
public:
    explicit VoiceState(EngineEnvironment environment);
    VoiceState(const VoiceState&) = delete;
    VoiceState& operator=(const VoiceState&) = delete;

    // The output format's rate and channels; 22,050 Hz mono without one.
    uint32_t OutputRate() const;
    uint32_t OutputChannels() const;
    // The analysis's voice index for this voice (Dalo 0, Feru 1, eSpeak 2).
    int32_t VoiceIndex() const;
    // True when MBROLA has this voice's database open (never in eSpeak mode).
    bool OwnsMbrola() const;
    // The site asks to abort the request.
    bool AbortRequested() const;
    // Why the voice did not start: to the debug log and to stderr.
    void Fail(const std::string& why);
    // Why the request being spoken could not be spoken whole: to the debug
    // log and to stderr, and the host's Speak fails.
    void FailRequest(const std::string& why);
    // The same when memory ran out (what could not be done); Speak says so.
    void FailRequestForMemory(const std::string& what);

    const EngineEnvironment environment;
    const uint64_t id; // no other engine of the process has it
    const WAVEFORMATEX* format = nullptr;
    std::wstring tokenId;
    VoiceSettings settings;
    kel::voices::VoiceTable voices;
    HostMode hostMode = HostMode::Other;
    bool espeakMode = false;
    bool initialised = false;
    CDravik dravik;
    CDebugLog log;

    // The request being spoken.
    ISpTTSEngineSite* site = nullptr;
    std::atomic<bool> stop {false};
    bool requestFailed = false;
    bool requestOutOfMemory = false;
    // What the English synthesizer wrote to the site for the last English run.
    int64_t englishBytes = 0;
};

} // namespace sembrel
