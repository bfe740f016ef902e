#pragma once
// The eSpeak route: each analysed sentence becomes one text for the process's
// eSpeak synthesizer (Persian words as phonemes, English words as text), whose
// audio goes straight to the site. Letters to spell go first, by name. The
// route sends no events. It owns this voice's place among the synthesizer's
// users: the first user makes the synthesizer, the last one deletes it.
#include <cstdint>

#include "dravik/dravik.h"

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
    // with the voice's eSpeak data folder when the process has none.
    void Start();
    // A new data folder: the process's synthesizer is made again with it,
    // unless another voice did so already.
    void ReplaceSynthesizer();
    void Release() noexcept;

    // Speaks one analysed sentence with the request's SAPI volume and rate;
    // 1 when the request was aborted, so that no later sentence is analysed.
    int32_t Speak(TextFragment* first, TextFragment* last);

private:
    VoiceState& voice_;
    const VoiceParameters& parameters_;
    bool user_ = false; // counted among the synthesizer's users
};

} // namespace sembrel
