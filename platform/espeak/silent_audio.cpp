// A stand-in for eSpeak's audio library (libpcaudio), loaded before eSpeak's
// own: the voices take eSpeak's samples through its callback and never let
// it play, and the real library brings some twenty-five others (PulseAudio,
// ALSA, libsndfile and its codecs, X11), whose loading is most of eSpeak's
// start, and connects to the sound server. eSpeak asks for an audio object at
// its start; "none" is an answer it takes (a machine without a sound server
// gives it), and it then never calls the rest.
#include <cstddef>
#include <cstdint>

#define SILENT_AUDIO_API extern "C" __attribute__((visibility("default")))

struct audio_object;

SILENT_AUDIO_API audio_object* create_audio_device_object(const char*, const char*, const char*) { return nullptr; }
SILENT_AUDIO_API int audio_object_open(audio_object*, int, uint32_t, uint8_t) { return -1; }
SILENT_AUDIO_API void audio_object_close(audio_object*) {}
SILENT_AUDIO_API void audio_object_destroy(audio_object*) {}
SILENT_AUDIO_API int audio_object_write(audio_object*, const void*, size_t) { return -1; }
SILENT_AUDIO_API int audio_object_drain(audio_object*) { return 0; }
SILENT_AUDIO_API int audio_object_flush(audio_object*) { return 0; }
SILENT_AUDIO_API const char* audio_object_strerror(audio_object*, int) { return "eSpeak plays no audio here"; }
