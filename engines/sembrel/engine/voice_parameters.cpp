#include "engines/sembrel/engine/voice_parameters.h"

#include <algorithm>
#include <mutex>

#include "engines/sembrel/engine/engine_lock.h"
#include "engines/sembrel/engine/shared_state.h"
#include "engines/sembrel/engine/speech_ratios.h"
#include "engines/sembrel/engine/voice_state.h"

namespace sembrel {

void VoiceParameters::Reset() {
    sapiVolume_ = 100;
    fragmentVolume_ = 50;
    sapiRate_ = 0;
    rateAdjustment_ = 0;
    sapiPitch_ = 0;
    pitchAdjustment_ = 0;
}

void VoiceParameters::SetSapiVolume(uint32_t volume) {
    std::lock_guard engineLock(EngineLock());
    sapiVolume_ = std::min<uint32_t>(volume, 100);
    UpdateVolume();
}

void VoiceParameters::SetSapiRate(int32_t rate) {
    std::lock_guard engineLock(EngineLock());
    sapiRate_ = std::clamp(rate, -10, 10);
    UpdateRate();
}

void VoiceParameters::SetSapiPitch(int32_t pitch) {
    std::lock_guard engineLock(EngineLock());
    sapiPitch_ = std::min(pitch, 100);
    UpdatePitch();
}

void VoiceParameters::FollowFragment(const SPVSTATE& state) {
    if (state.Volume != fragmentVolume_) {
        fragmentVolume_ = state.Volume;
        UpdateVolume();
    }
    if (state.RateAdj != rateAdjustment_) {
        rateAdjustment_ = state.RateAdj;
        UpdateRate();
    }
    if (state.PitchAdj.MiddleAdj != pitchAdjustment_) {
        pitchAdjustment_ = state.PitchAdj.MiddleAdj;
        UpdatePitch();
    }
}

bool VoiceParameters::ChangesWith(const SPVSTATE& state) const {
    return std::min<uint32_t>(state.Volume, 100) != fragmentVolume_ ||
           std::clamp<int32_t>(state.RateAdj, -10, 10) != rateAdjustment_ ||
           std::clamp<int32_t>(state.PitchAdj.MiddleAdj, -10, 10) != pitchAdjustment_;
}

void VoiceParameters::UpdateVolume() {
    std::lock_guard engineLock(EngineLock());
    fragmentVolume_ = std::min<uint32_t>(fragmentVolume_, 100);
    volumeRatio_ = sembrel::VolumeRatio(sapiVolume_, fragmentVolume_, voice_.settings.volume);
}

void VoiceParameters::UpdateRate() {
    std::lock_guard engineLock(EngineLock());
    rateAdjustment_ = std::clamp(rateAdjustment_, -10, 10);
    timeRatio_ = sembrel::TimeRatio(sapiRate_, rateAdjustment_, voice_.settings.rate, voice_.hostMode);
    if (voice_.OwnsMbrola()) Shared().mbrola.SetTimeRatio(timeRatio_);
}

void VoiceParameters::UpdatePitch() {
    std::lock_guard engineLock(EngineLock());
    pitchAdjustment_ = std::clamp(pitchAdjustment_, -10, 10);
    pitchRatio_ = sembrel::PitchRatio(sapiPitch_, pitchAdjustment_);
    if (voice_.OwnsMbrola()) Shared().mbrola.SetPitchRatio(pitchRatio_);
}

void VoiceParameters::SendAll() const {
    CxMbrola& mbrola = Shared().mbrola;
    mbrola.SetTimeRatio(timeRatio_);
    mbrola.SetPitchRatio(pitchRatio_);
}

} // namespace sembrel
