// A diphone voice's volume, rate and pitch as MBROLA ratios, and the set-up
// of the shared analysis handle and MBROLA for the voice that speaks.
#include <algorithm>

#include "engines/sembrel/engine/engine_lock.h"
#include "engines/sembrel/engine/load_flags.h"
#include "engines/sembrel/engine/shared_state.h"
#include "engines/sembrel/engine/speak_engine.h"
#include "engines/sembrel/engine/speech_ratios.h"

using sembrel::Shared;

void CSpeakEngine::SetSapiVolume(uint32_t volume) {
    std::lock_guard engineLock(sembrel::EngineLock());
    sapiVolume_ = std::min<uint32_t>(volume, 100);
    SetVolume();
}

void CSpeakEngine::SetSapiRate(int32_t rate) {
    std::lock_guard engineLock(sembrel::EngineLock());
    sapiRate_ = std::clamp(rate, -10, 10);
    SetRate();
}

void CSpeakEngine::SetSapiPitch(int32_t pitch) {
    std::lock_guard engineLock(sembrel::EngineLock());
    sapiPitch_ = std::min(pitch, 100);
    SetPitch();
}

bool CSpeakEngine::MbrolaIsMine() const {
    return !espeakMode_ && Shared().mbrolaLoaded && Shared().mbrolaVoice == id_;
}

void CSpeakEngine::SetVolume() {
    std::lock_guard engineLock(sembrel::EngineLock());
    fragmentVolume_ = std::min<uint32_t>(fragmentVolume_, 100);
    volumeRatio_ = sembrel::VolumeRatio(sapiVolume_, fragmentVolume_, settings_.volume);
    if (MbrolaIsMine()) Shared().mbrola.SetVolumeRatio(volumeRatio_);
}

void CSpeakEngine::SetRate() {
    std::lock_guard engineLock(sembrel::EngineLock());
    rateAdjustment_ = std::clamp(rateAdjustment_, -10, 10);
    timeRatio_ = sembrel::TimeRatio(sapiRate_, rateAdjustment_, settings_.rate, hostMode_);
    if (MbrolaIsMine()) Shared().mbrola.SetTimeRatio(timeRatio_);
}

void CSpeakEngine::SetPitch() {
    std::lock_guard engineLock(sembrel::EngineLock());
    pitchAdjustment_ = std::clamp(pitchAdjustment_, -10, 10);
    pitchRatio_ = sembrel::PitchRatio(sapiPitch_, pitchAdjustment_);
    if (MbrolaIsMine()) Shared().mbrola.SetPitchRatio(pitchRatio_);
}

void CSpeakEngine::SendRatios() {
    CxMbrola& mbrola = Shared().mbrola;
    mbrola.SetVolumeRatio(volumeRatio_);
    mbrola.SetTimeRatio(timeRatio_);
    mbrola.SetPitchRatio(pitchRatio_);
}

bool CSpeakEngine::SelectVoice() {
    std::lock_guard engineLock(sembrel::EngineLock());
    sembrel::SharedState& shared = Shared();
    const int32_t voiceIndex = sembrel::VoiceIndexFor(voices_, settings_.enName, espeakMode_);
    if (dravik_.Handle() && shared.analysisVoiceIndex != voiceIndex) {
        dravik_.SetOptions(DRAVIK_OPTION_VOICE_INDEX, voiceIndex);
        shared.analysisVoiceIndex = voiceIndex;
    }
    if (espeakMode_ || !shared.mbrolaLoaded || shared.mbrolaVoice == id_) return true;
    // Opening the database forgets the ratios sent before, so all go again.
    if (!shared.mbrola.Init(databasePath_.c_str())) {
        shared.mbrolaVoice = 0;
        log_.Write("The voice database " + databasePath_ + " does not open.\r\n");
        return false;
    }
    shared.mbrolaVoice = id_;
    SendRatios();
    return true;
}
