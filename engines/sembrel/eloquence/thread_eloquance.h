#pragma once
// The worker that owns a voice's English synthesizer. Requests, each answered
// before Send returns:
//   WM_USER      voice, dialect    create the synthesizer unless there is one
//   WM_USER + 1  0, EnglishItem*   speak the queue
//   WM_USER + 2  0, 0              close and delete the synthesizer
//   WM_USER + 3  parameter, value  1 dialect, 2 voice, 3 rate base
#include <atomic>
#include <memory>

#include "engines/sembrel/eloquence/eci_synth.h"
#include "engines/sembrel/eloquence/thread.h"

class CThreadEloquance : public sembrel::thread {
public:
    static constexpr UINT kCreate = WM_USER;
    static constexpr UINT kSpeak = WM_USER + 1;
    static constexpr UINT kDestroy = WM_USER + 2;
    static constexpr UINT kSetParameter = WM_USER + 3;
    static constexpr WPARAM kDialect = 1;
    static constexpr WPARAM kVoice = 2;
    static constexpr WPARAM kRate = 3;

    CThreadEloquance();
    ~CThreadEloquance() override;

    // Throws "Could not create thread" or "Timeout waiting for thread to start".
    void Start();
    void OnMessage(UINT message, WPARAM first, LPARAM second) override;
    // The voice object's output rate and channels, for the synthesizer.
    void SetOutputFormat(uint32_t rate, uint32_t channels);
    // The gain that puts the English words at the level of the Persian ones.
    void SetLevel(float gain);

    // The synthesizer, or null; its site, format and stop flag may be set
    // from any thread.
    CEciSynth* Synth() const { return synth_; }

private:
    std::atomic<CEciSynth*> synth_ {nullptr};
    std::atomic<uint32_t> outputRate_ {16000};
    std::atomic<uint32_t> outputChannels_ {1};
    std::atomic<float> level_ {1.0f};
};
