#pragma once
// flite's libraries, opened at the first text a flite voice speaks rather
// than when the engine is loaded: a Persian voice that never meets English
// does not load them at its start. Opened once per process and kept.
#include <flite/flite.h>

#include <string>

namespace kel::eci {

struct FliteLibrary {
    decltype(&::flite_init) init;
    decltype(&::flite_text_to_speech) textToSpeech;
    decltype(&::flite_text_to_wave) textToWave;
    decltype(&::delete_voice) deleteVoice;
    decltype(&::delete_wave) deleteWave;
    decltype(&::feat_set) featSet;
    decltype(&::feat_set_float) featSetFloat;
    decltype(&::get_param_float) getParamFloat;
    decltype(&::new_audio_streaming_info) newStreamingInfo;
    decltype(&::audio_streaming_info_val) streamingInfoVal;
    cst_voice* (*registerKal16)(const char* voxdir);
    cst_voice** kal16Voice;
    cst_voice* (*registerAwb)(const char* voxdir);
    cst_voice** awbVoice;
};

// Null, with the library or function that is missing in error, when flite
// cannot be opened; the next call tries again.
const FliteLibrary* OpenFlite(std::string& error);

} // namespace kel::eci
