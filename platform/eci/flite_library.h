#pragma once
// flite's libraries, opened at the first text a flite voice speaks rather
// than when the engine is loaded: a Persian voice that never meets English
// does not load them at its start, and of the voices only the ones spoken
// with are opened. Opened once per process and kept.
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
    // An utterance's segments, for where its pauses lie.
    decltype(&::utt_relation) uttRelation;
    decltype(&::relation_head) relationHead;
    decltype(&::relation_tail) relationTail;
    decltype(&::item_prev) itemPrev;
    decltype(&::item_feat_float) itemFeatFloat;
    decltype(&::item_feat_string) itemFeatString;
};

// One of flite's voice libraries: its register function and the global in
// which it keeps the voice it registered.
struct FliteVoiceLibrary {
    cst_voice* (*registerVoice)(const char* voxdir);
    cst_voice** registered;
};

// Null, with the library or function that is missing in error, when flite
// cannot be opened; the next call tries again.
const FliteLibrary* OpenFlite(std::string& error);
// The library of a voice ("cmu_us_kal16", "cmu_us_awb", "cmu_us_slt"),
// opened with flite; null, with the reason, when it cannot be.
const FliteVoiceLibrary* OpenFliteVoice(const std::string& name, std::string& error);

// Takes the pages of flite's voice and lexicon data that a text read out of
// the process again (they stay in the page cache and come back at the next
// read): a few English words read megabytes of a voice's units, which a
// Persian text around them never needs.
void ReleaseFliteData();

} // namespace kel::eci
