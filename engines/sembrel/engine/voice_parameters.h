#pragma once
// A diphone voice's volume, rate and pitch: the request's SAPI values, the
// current fragment's own adjustments and the voice's voices.ini sliders, as
// the MBROLA ratios. The time and pitch ratios are sent to MBROLA as soon as
// they change, when MBROLA has this voice's database open; the volume ratio
// is applied to the audio as it is handed on, where the peaks it would take
// past full scale can be limited.
#include <cstdint>

#include "platform/sapi/sapi_types.h"

namespace sembrel {

class VoiceState;

class VoiceParameters {
public:
    explicit VoiceParameters(const VoiceState& voice) : voice_(voice) {}

    // Back to the values of a new request: SAPI's volume 100, rate and pitch
    // 0, the fragment's volume 50 and no adjustments.
    void Reset();

    // The request's SAPI volume (cut to 100), rate (-10 to 10) and pitch
    // ("pitch_value" / 5 - 10, cut to 100).
    void SetSapiVolume(uint32_t volume);
    void SetSapiRate(int32_t rate);
    void SetSapiPitch(int32_t pitch);
    // A fragment's volume, rate and middle pitch adjustment; a ratio goes
    // again only when its value changed.
    void FollowFragment(const SPVSTATE& state);
    // True when following the fragment would change a ratio.
    bool ChangesWith(const SPVSTATE& state) const;

    // The ratios from the stored values.
    void UpdateVolume();
    void UpdateRate();
    void UpdatePitch();
    // The time and pitch ratios again, to a database MBROLA has just opened.
    void SendAll() const;

    uint32_t SapiVolume() const { return sapiVolume_; }
    int32_t SapiRate() const { return sapiRate_; }
    float VolumeRatio() const { return volumeRatio_; }
    float TimeRatio() const { return timeRatio_; }
    float PitchRatio() const { return pitchRatio_; }

private:
    const VoiceState& voice_;
    uint32_t sapiVolume_ = 100;
    uint32_t fragmentVolume_ = 50;
    int32_t sapiRate_ = 0;
    int32_t rateAdjustment_ = 0;
    int32_t sapiPitch_ = 0;
    int32_t pitchAdjustment_ = 0;
    float volumeRatio_ = 1.0f;
    float timeRatio_ = 1.0f;
    float pitchRatio_ = 1.0f;
};

} // namespace sembrel
