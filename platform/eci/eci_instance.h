#pragma once
// One ECI instance: its parameters, voices, client, pending input and the
// synthesizer for its dialect. Calls on one instance are serialised by its
// lock; a callback may call back into its own instance on the same thread.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/eci/audio_output.h"
#include "platform/eci/synthesizer.h"
#include "platform/eci/test_hooks.h"
#include "platform/eci/voice_params.h"

namespace kel::eci {

class Instance {
public:
    Instance(int id, TestHooks hooks);
    ~Instance();

    int SetParam(int parameter, int value);
    int GetParam(int parameter);
    bool CopyVoice(int from, int to);
    int SetVoiceParam(int voice, int parameter, int value);
    int GetVoiceParam(int voice, int parameter);
    void RegisterCallback(ECIHand hand, ECICallback callback, void* data);
    bool SetOutputBuffer(int size, short* buffer);
    bool AddText(const char* text);
    bool InsertIndex(int index);
    bool Synthesize();
    bool Synchronize();
    bool ClearInput();
    std::string ErrorMessage();

    // Called by eciDelete before the last reference goes: a running synthesis
    // stops at its next block and makes no further callback.
    void MarkDeleted() { deleted_ = true; }
    // Waits until no synthesis runs on another thread.
    void WaitIdle();
    void Log(const std::string& line) const;

private:
    // A run of text, or an index mark when isMark.
    struct Item {
        bool isMark = false;
        int index = 0;
        SpokenText spoken;
    };

    int OutputRate() const;
    bool Fail(const std::string& message);
    Synthesizer* SynthesizerFor(int gender, std::string& error);

    const int id_;
    const TestHooks hooks_;
    const CallLog log_;
    std::recursive_mutex lock_;
    std::atomic<bool> deleted_ {false};

    int synthMode_ = 0;
    int inputType_ = 1;
    int dictionary_ = 0;
    int sampleRate_ = 1;
    int dialect_ = 0;
    VoiceParams voices_[9];
    Client client_;
    std::vector<Item> input_;   // added, not yet handed to synthesis
    std::vector<Item> toSpeak_; // handed to synthesis by eciSynthesize
    std::unique_ptr<Synthesizer> synthesizer_;
    std::unique_ptr<kel::audio::Resampler> converter_; // from the synthesizer's rate to the output's
    int synthesizerDialect_ = 0;
    std::string synthesizerVoice_; // the flite voice or eSpeak language it speaks with
    std::string error_;
};

} // namespace kel::eci
