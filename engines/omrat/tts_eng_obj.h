#pragma once
// The COM object through which SAPI speaks with an Eloquence voice: one per
// voice the host opens. It hands each fragment's voice values and text or
// bookmark to its Eloquence instance, lets Eloquence speak on the calling
// thread, doubles the rate of Eloquence's 11,025 Hz audio to 22,050 Hz for
// the site and turns Eloquence's index replies into bookmark events. It has
// no thread and takes no lock: SAPI calls Speak on one thread at a time.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/resampler.h"
#include "platform/eci/eci.h"
#include "platform/sapi/sapi_interfaces.h"

namespace omrat {

class CTTSEngObj : public ISpTTSEngine, public ISpObjectWithToken {
public:
    static constexpr int kOutputBufferSamples = 2048;
    static constexpr uint64_t kEciRate = 11025;
    static constexpr uint64_t kOutputRate = 22050;

    HRESULT FinalConstruct();
    void FinalRelease();
    void* InterfaceFor(REFIID iid);

    HRESULT SetObjectToken(ISpObjectToken* token) override;
    HRESULT GetObjectToken(ISpObjectToken** token) override;
    HRESULT Speak(DWORD speakFlags, REFGUID formatId, const WAVEFORMATEX* waveFormat, const SPVTEXTFRAG* textFragments,
                  ISpTTSEngineSite* site) override;
    HRESULT GetOutputFormat(const GUID* targetFormatId, const WAVEFORMATEX* targetWaveFormat, GUID* formatId,
                            WAVEFORMATEX** waveFormat) override;

    // Eloquence's callback while Speak waits in eciSynchronize: 1 processed, 2 abort.
    static int OnEci(ECIHand hand, int message, long lParam, void* data);

private:
    void CreateEci();
    void ReleaseEci();
    void ReadSiteSettings();
    void ReadRegistry();
    void SetDialect(int32_t value);
    void SpeakFragment(const SPVTEXTFRAG& fragment, bool capitalMark);
    void WriteAudio(const short* samples, long count);
    // Takes out what the converter still holds and starts it afresh, so the
    // audio before an index mark or the end of a Speak is all written.
    void FlushConverter();
    // The converted samples to the site.
    void Deliver();
    // An index reply: the bookmark's event, or the silence's zeros.
    void ReachMark(long index);

    ISpObjectToken* token_ = nullptr;
    int32_t rateBase_ = 57;
    int32_t dialect_ = 0;
    // NVDA or SAPI's sample program hosts the voice: it passes its own rate
    // and raises capitals itself.
    bool nvdaHost_ = false;
    ISpTTSEngineSite* site_ = nullptr;
    USHORT sapiVolume_ = 100;
    LONG sapiRate_ = 0;
    uint64_t sampleTotal_ = 0;
    DWORD creatingThread_ = 0;
    short outputBuffer_[kOutputBufferSamples] = {};
    // This request's places marked in Eloquence's input, by index: a
    // bookmark's name, or the milliseconds of a silence.
    struct Mark {
        std::wstring bookmark;
        uint32_t silenceMs = 0;
        bool silence = false;
    };
    std::vector<Mark> marks_;
    bool recreate_ = true;
    ECIHand instance_ = nullptr;
    std::unique_ptr<kel::audio::Resampler> converter_;
    bool converterFed_ = false; // audio went in since the converter last started
    std::vector<float> converted_;
    std::vector<int16_t> sampleOutput_;
};

} // namespace omrat
