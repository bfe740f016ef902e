#include "platform/eci/voice_params.h"

#include "platform/eci/eci.h"

namespace kel::eci {

ParamRange VoiceParamRange(int parameter) {
    switch (parameter) {
    case ECI_VOICE_GENDER: return {0, 1};
    case ECI_VOICE_SPEED: return {0, 250};
    default: return {0, 100};
    }
}

const VoiceParams& PresetVoice(int preset) {
    // gender, head size, pitch baseline, pitch fluctuation, roughness, breathiness, speed, volume
    static const VoiceParams presets[ECI_PRESET_VOICES] = {
        {0, 50, 65, 30, 0, 0, 50, 100},  // 1 adult male
        {1, 50, 81, 30, 0, 40, 50, 100}, // 2 adult female
        {1, 22, 93, 35, 0, 0, 50, 100},  // 3 child
        {0, 86, 56, 45, 0, 0, 46, 100},  // 4 older male
        {1, 50, 69, 30, 0, 50, 46, 100}, // 5 older female
        {0, 56, 69, 34, 0, 0, 52, 100},  // 6 younger male
        {0, 90, 50, 20, 0, 0, 48, 100},  // 7 deep male
        {1, 40, 85, 40, 0, 30, 54, 100}, // 8 younger female
    };
    return presets[preset - 1];
}

} // namespace kel::eci
