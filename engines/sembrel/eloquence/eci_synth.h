#pragma once
// The English synthesizer of a diphone voice: one Eloquence instance, used
// only on the Eloquence thread. It sets volume, speed and pitch from SAPI and
// each item's fragment, hands the items' text to Eloquence and writes its
// audio, brought to the level of the voice's Persian, straight to the site:
// at the output's 22,050 Hz as Eloquence makes it, at other rates resampled
// from Eloquence's 11,025 Hz. The site, the output format,
// the level and the stop flag are set from other threads.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/peak_limiter.h"
#include "platform/audio/resampler.h"

#include "engines/sembrel/eloquence/english_item.h"
#include "platform/eci/eci.h"
#include "platform/sapi/sapi_interfaces.h"

class CEciSynth {
public:
    static constexpr int kBufferSamples = 2048;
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
    // The gain on Eloquence's audio that puts it at the level of the voice's
    // Persian words.
    void SetLevel(float gain) { level_ = gain; }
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
    // The converted samples, at the level, to the site.
    void Deliver();
    // Drains the converter at the end of a request (drops it after a stop).
    void FinishAudio();
    void FetchError();

    std::atomic<ISpTTSEngineSite*> site_ {nullptr};
    short outputBuffer_[kBufferSamples] = {};
    std::atomic<int64_t> sampleTotal_ {0};
    std::atomic<bool> stop_ {false};
    USHORT sapiVolume_ = 100;
    LONG sapiRate_ = 0;
    int32_t basePitch_ = 65;
    ECIHand instance_ = nullptr;
    int eciRate_ = kEciRate;                           // the rate Eloquence speaks at
    std::unique_ptr<kel::audio::Resampler> converter_; // made on the thread that speaks, when needed
    bool converterFailed_ = false;                     // said once; English then stays silent
    kel::audio::PeakLimiter limiter_;
    std::atomic<uint32_t> outputRate_ {16000};
    std::atomic<uint32_t> outputChannels_ {1};
    std::atomic<float> level_ {1.0f};
    int32_t rateBase_ = 57;
    const bool hostFlag_;
    std::vector<float> converted_;
    std::vector<int16_t> mono_;
    std::vector<int16_t> sampleOut_;
};
