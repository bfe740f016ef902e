#pragma once
// The host's site for the measurements: it counts the audio, notes when the
// first of it came, and asks for an abort once told to, noting when.
#include <atomic>
#include <chrono>
#include <cstdint>

#include "bench/speak-bench/measure.h"
#include "platform/sapi/sapi_interfaces.h"

namespace bench {

class BenchSite final : public ISpTTSEngineSite {
public:
    // Asks for an abort as soon as the first audio has come.
    void AbortAtFirstAudio() { abortAtFirstAudio_ = true; }
    // Asks for an abort from that moment on, as a client would from another thread.
    void AbortAt(Clock::time_point at) {
        abortAt_ = at;
        abortAtTime_ = true;
    }

    uint64_t Bytes() const { return bytes_; }
    bool HadAudio() const { return bytes_ > 0; }
    Clock::time_point FirstAudio() const { return firstAudio_; }
    Clock::time_point AbortRequested() const { return abortRequested_; }
    bool AbortWasRequested() const { return abort_; }

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT AddEvents(const SPEVENT*, ULONG) override { return S_OK; }
    HRESULT GetEventInterest(ULONGLONG* interest) override;
    DWORD GetActions() override;
    HRESULT Write(const void* data, ULONG bytes, ULONG* written) override;
    HRESULT GetRate(LONG* rate) override;
    HRESULT GetVolume(USHORT* volume) override;
    HRESULT GetSkipInfo(int32_t* type, LONG* count) override;
    HRESULT CompleteSkip(LONG) override { return S_OK; }

private:
    uint64_t bytes_ = 0;
    bool abortAtFirstAudio_ = false;
    bool abortAtTime_ = false;
    Clock::time_point abortAt_ {};
    std::atomic<bool> abort_ {false};
    Clock::time_point firstAudio_ {};
    Clock::time_point abortRequested_ {};
};

} // namespace bench
