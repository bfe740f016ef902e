#pragma once
// One request to the process's eSpeak runtime: the text, the voice and the
// parameters it is spoken with, and where its audio goes.
#include <optional>
#include <string>
#include <vector>

namespace kel::espeak {

// Receives the request's audio: 16-bit mono samples at Runtime::SampleRate().
// Answer 1 to stop the request, 0 to go on; eSpeak waits for the answer. It
// runs on the thread that called Speak, while the runtime's lock is held: it
// must not call the runtime.
using AudioCallback = int (*)(const short* samples, int count, void* context);

enum class TextForm {
    // Wide text read as it stands.
    Plain,
    // Wide text; phonemes between "[[" and "]]" are read as eSpeak phonemes.
    Phonemes,
    // text holds one character, spoken by name (SSML say-as "tts:char").
    Character,
};

struct SpeakRequest {
    std::wstring text;
    TextForm form = TextForm::Phonemes;
    // The voice by eSpeak name (such as "persian"); when empty, the voice for
    // language (such as "pt-br").
    std::string voice;
    std::string language;
    // Absolute values; an unset one gets eSpeak's default, so no request
    // inherits another's settings.
    std::optional<int> rate;
    std::optional<int> volume;
    std::optional<int> pitch;
    AudioCallback callback = nullptr;
    void* context = nullptr;
};

enum class SpeakResult {
    Completed,
    Aborted,        // the callback answered 1
    NotInitialised, // no data folder was accepted yet
    VoiceNotFound,
    InvalidRequest, // no callback, no voice, a character request without one character,
                    // or a call from inside a callback
    Failed,         // eSpeak refused the text, or its co-process could not be run
};

// What eSpeak's co-process ending under a request cost it.
struct SpeakTrouble {
    int restarts = 0;               // new co-processes that went on with the request
    std::vector<std::wstring> lost; // texts left out: each ended it twice in a row
    std::string how;                // how the last one ended ("killed by signal 6")
};

} // namespace kel::espeak
