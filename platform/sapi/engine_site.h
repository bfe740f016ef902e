#pragma once
// The host's side of a speaking engine: the site an engine writes its audio
// and events to. Several threads may write at once (an engine may hand part
// of its work to a thread of its own), so every method takes the site's lock.
// Bookmark strings are copied when the event arrives, as SAPI copies them.
// The site keeps the audio and events unless sinks are given, which receive
// each block and event as it arrives and keep the site's memory flat.
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/sapi/sapi_interfaces.h"

namespace kel::sapi {

struct SiteEvent {
    SPEVENTENUM kind;
    ULONGLONG audioOffset; // bytes into the audio
    WPARAM wParam;         // word boundary: length; bookmark: its number
    LPARAM lParam;         // word boundary: source offset
    std::wstring text;     // bookmark name
};

// Owned by the host, never deleted through Release.
class CEngineSite final : public ISpTTSEngineSite {
public:
    CEngineSite() = default;
    CEngineSite(const CEngineSite&) = delete;
    CEngineSite& operator=(const CEngineSite&) = delete;

    void SetVolume(USHORT volume);
    void SetRate(LONG rate);
    // GetActions answers SPVES_ABORT once this many bytes were written, or
    // once the time has passed, or after Abort.
    void AbortAfterBytes(uint64_t bytes);
    void AbortAfter(std::chrono::milliseconds delay);
    void Abort();

    // Called under the site's lock, one block or event at a time; false when
    // it could not take it, after which the site asks the engine to abort.
    using AudioSink = std::function<bool(const uint8_t* data, size_t bytes)>;
    using EventSink = std::function<bool(const SiteEvent& event)>;
    void SetAudioSink(AudioSink sink);
    void SetEventSink(EventSink sink);
    // A sink refused what it was given.
    bool SinkFailed() const;

    // What was kept (nothing of what went to a sink).
    std::vector<uint8_t> Audio() const;
    std::vector<SiteEvent> Events() const;
    // Every byte written, kept or handed on.
    uint64_t BytesWritten() const;

    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT AddEvents(const SPEVENT* events, ULONG count) override;
    HRESULT GetEventInterest(ULONGLONG* interest) override;
    DWORD GetActions() override;
    HRESULT Write(const void* data, ULONG bytes, ULONG* written) override;
    HRESULT GetRate(LONG* rate) override;
    HRESULT GetVolume(USHORT* volume) override;
    HRESULT GetSkipInfo(int32_t* type, LONG* count) override;
    HRESULT CompleteSkip(LONG skipped) override;

private:
    mutable std::mutex mutex_;
    std::vector<uint8_t> audio_;
    std::vector<SiteEvent> events_;
    AudioSink audioSink_;
    EventSink eventSink_;
    bool sinkFailed_ = false;
    uint64_t bytesWritten_ = 0;
    USHORT volume_ = 100;
    LONG rate_ = 0;
    bool aborted_ = false;
    uint64_t abortAfterBytes_ = UINT64_MAX;
    bool hasDeadline_ = false;
    std::chrono::steady_clock::time_point deadline_ {};
};

} // namespace kel::sapi
