#pragma once
// The eSpeak route: each analysed sentence becomes one text for the process's
// eSpeak synthesizer (Persian words as phonemes, English words as text), whose
// audio goes straight to the site. Letters to spell go first, by name. A
// bookmark cuts the sentence's text where it stands and reaches the site, as
// an event with no audio, between the audio of the two parts; no word
// boundaries are sent. The route owns this voice's place among the
// synthesizer's users: the first user makes the synthesizer, the last one
// deletes it.
#include <cstdint>

#include "dravik/dravik.h"
#include "engines/sembrel/engine/event_node.h"

namespace sembrel {

class VoiceParameters;
class VoiceState;

class EspeakRoute {
public:
    EspeakRoute(VoiceState& voice, const VoiceParameters& parameters) : voice_(voice), parameters_(parameters) {}
    ~EspeakRoute() { Release(); }
    EspeakRoute(const EspeakRoute&) = delete;
    EspeakRoute& operator=(const EspeakRoute&) = delete;

    // Counts the voice among the synthesizer's users, making the synthesizer
    // with the voice's eSpeak data folder when the process has none; once.
    void Start();
    // A new data folder: the process's synthesizer is made again with it,
    // unless another voice did so already.
    void ReplaceSynthesizer();
    void Release() noexcept;

    // The voice object's audio callback and its context, for the bookmarks.
    void SetCallback(AudioCallback audio) { audio_ = audio; }
    void SetOwner(void* owner) { owner_ = owner; }
    // Each request's audio is counted from its start.
    void StartRequest() { requestBytes_ = 0; }

    // Speaks one analysed sentence with the request's SAPI volume and rate;
    // 1 when the request was aborted, so that no later sentence is analysed.
    int32_t Speak(TextFragment* first, TextFragment* last);
    // A bookmark at the end of the audio spoken so far; false when the
    // request was aborted. text is closed by a null character.
    bool SendBookmark(int32_t sourceOffset, int32_t length, const wchar_t* text);
    // Silence (zeros) to the site after the audio so far; false when the
    // request was aborted.
    bool SpeakSilence(uint32_t ms);

private:
    VoiceState& voice_;
    const VoiceParameters& parameters_;
    bool user_ = false; // counted among the synthesizer's users
    AudioCallback audio_ = nullptr;
    void* owner_ = nullptr;
    int64_t requestBytes_ = 0; // audio of this request before the current sentence
};

} // namespace sembrel
