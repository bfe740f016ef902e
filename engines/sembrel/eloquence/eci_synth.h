#pragma once
// The English synthesizer of a diphone voice: one Eloquence instance, used
// only on the Eloquence thread. It sets volume, speed and pitch from SAPI and
// each item's fragment, hands the items' text to Eloquence and writes its
// audio, resampled from 11,025 Hz to the output rate, straight to the site.
// The site, the output format and the stop flag are set from other threads.
#include <atomic>
#include <cstdint>
#include <vector>

#include <samplerate.h>

#include "engines/sembrel/eloquence/english_item.h"
#include "platform/eci/eci.h"
#include "platform/sapi/sapi_interfaces.h"

class CEciSynth {
public:
    static constexpr int kBufferSamples = 2048;
    static constexpr int kTextBufferBytes = 2048;
    static constexpr int kEciRate = 11025;

    // Makes the instance with the "foreign_voice" and "foreignlanguage"
    // values; hostFlag is set in a screen reader that halves no rate.
    CEciSynth(int32_t voice, int32_t dialect, bool hostFlag);
    ~CEciSynth();
    CEciSynth(const CEciSynth&) = delete;
    CEciSynth& operator=(const CEciSynth&) = delete;

    void Create(int32_t voice, int32_t dialect);
    void SetVoice(int32_t voice);
    void SetDialect(int32_t value);
    void SetRate(int32_t rateBase) { rateBase_ = rateBase; }
    // Speaks a queue of English items; returns when all its audio is written
    // or the request was stopped.
    void Speak(const EnglishItem* first);
    void Close();

    void SetSite(ISpTTSEngineSite* site) { site_ = site; }
    void SetOutputFormat(uint32_t rate, uint32_t channels);
    void SetStop() { stop_ = true; }
    bool HasInstance() const { return instance_ != nullptr; }
    int32_t RateBase() const { return rateBase_; }
    // Bytes written to the site by the last Speak.
    int64_t BytesWritten() const { return sampleTotal_ * 2; }

    // The dialect code of a "foreignlanguage" value.
    static int32_t DialectCode(int32_t value);

private:
    static int OnEci(ECIHand hand, int message, long lParam, void* data);
    int HandleEci(int message, long lParam);
    void AddText(const EnglishItem& item);
    void WriteAudio(const short* samples, int count);
    void Resample(const float* input, long frames, bool endOfInput);
    // Drains the converter at the end of a request (drops it after a stop).
    void FinishAudio();
    void FetchError();

    std::atomic<ISpTTSEngineSite*> site_ {nullptr};
    short outputBuffer_[kBufferSamples] = {};
    char textBuffer_[kTextBufferBytes] = {};
    std::atomic<int64_t> sampleTotal_ {0};
    std::atomic<bool> stop_ {false};
    USHORT sapiVolume_ = 100;
    LONG sapiRate_ = 0;
    int32_t basePitch_ = 65;
    ECIHand instance_ = nullptr;
    SRC_STATE* converter_ = nullptr;
    std::atomic<uint32_t> outputRate_ {16000};
    std::atomic<uint32_t> outputChannels_ {1};
    int32_t rateBase_ = 57;
    const bool hostFlag_;
    std::vector<float> floatIn_;
    std::vector<float> floatOut_;
    std::vector<int16_t> sampleOut_;
};
