#pragma once
// The COM object through which SAPI speaks with a voice of Sembrel: one per
// voice the host opens. It owns the voice's CSpeakEngine, keeps the voice
// object's lock, decides whether a Speak may run, and turns the engine's
// audio and events into SAPI output.
#include <atomic>
#include <memory>

#include "engines/sembrel/engine/speak_engine.h"
#include "platform/sapi/sapi_interfaces.h"
#include "platform/win/critical_section.h"

namespace sembrel {

class CTTSEngObj : public ISpTTSEngine, public ISpObjectWithToken {
public:
    static constexpr size_t kMaxEventsPerBlock = 500;

    HRESULT FinalConstruct();
    void FinalRelease();
    void* InterfaceFor(REFIID iid);

    HRESULT SetObjectToken(ISpObjectToken* token) override;
    HRESULT GetObjectToken(ISpObjectToken** token) override;
    HRESULT Speak(DWORD speakFlags, REFGUID formatId, const WAVEFORMATEX* waveFormat, const SPVTEXTFRAG* textFragments,
                  ISpTTSEngineSite* site) override;
    HRESULT GetOutputFormat(const GUID* targetFormatId, const WAVEFORMATEX* targetWaveFormat, GUID* formatId,
                            WAVEFORMATEX** waveFormat) override;

    // The engine's callbacks: one block of output audio with its events (0 to
    // go on, 1 to stop; a block of no samples carries events alone), and the
    // English words of a sentence.
    static int32_t OnAudio(const int16_t* samples, uint32_t count, EventNode* first, void* context);
    static int32_t OnEnglishFragments(EnglishItem* first, CSpeakEngine* engine);

    // The lock the engine's folder watcher takes too, around its reloads.
    kel::win::CriticalSection* Lock() { return lock_.get(); }
    CSpeakEngine* Engine() { return engine_.get(); }
    // For tests of the audio path: the site that Speak would have stored.
    void SetSiteForTesting(ISpTTSEngineSite* site) { site_ = site; }

private:
    std::unique_ptr<kel::win::CriticalSection> lock_;
    ISpObjectToken* token_ = nullptr;
    ISpTTSEngineSite* site_ = nullptr;
    std::unique_ptr<CSpeakEngine> engine_;
    std::atomic<bool> started_ {false};
    std::atomic<bool> busy_ {false};
    std::atomic<DWORD> speakingThread_ {0};
    WAVEFORMATEX* format_ = nullptr;
    SPEVENT events_[kMaxEventsPerBlock] {};
};

} // namespace sembrel
