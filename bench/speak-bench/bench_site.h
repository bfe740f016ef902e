#pragma once
// The host's site for the measurements: the audio goes to a receiver, the
// events are counted, and the abort the receiver asks for is answered.
#include <cstdint>

#include "bench/speak-bench/audio_receiver.h"
#include "platform/sapi/sapi_interfaces.h"

namespace bench {

class BenchSite final : public ISpTTSEngineSite {
public:
    explicit BenchSite(AudioReceiver& receiver) : receiver_(receiver) {}

    uint64_t Events() const { return events_; }

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT AddEvents(const SPEVENT*, ULONG count) override {
        events_ += count;
        return S_OK;
    }
    HRESULT GetEventInterest(ULONGLONG* interest) override;
    DWORD GetActions() override { return receiver_.AbortAsked() ? SPVES_ABORT : SPVES_CONTINUE; }
    HRESULT Write(const void* data, ULONG bytes, ULONG* written) override;
    HRESULT GetRate(LONG* rate) override;
    HRESULT GetVolume(USHORT* volume) override;
    HRESULT GetSkipInfo(int32_t* type, LONG* count) override;
    HRESULT CompleteSkip(LONG) override { return S_OK; }

private:
    AudioReceiver& receiver_;
    uint64_t events_ = 0;
};

} // namespace bench
