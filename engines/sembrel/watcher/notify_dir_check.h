#pragma once
// The folder watcher of one started voice: a thread that waits for changes
// anywhere in a folder (subfolders too), lets a burst of writes settle,
// compares a snapshot of the folder taken before the change with one taken
// after it, and reports each difference to its callback in snapshot order.
// A change made after that snapshot was taken starts the next round, which
// compares with it: no change is lost between rounds.
//
// Stop ends every wait of the thread at once and joins it: the thread never
// outlives what its callback uses.
#include <atomic>
#include <memory>
#include <string>

#include "engines/sembrel/watcher/file_information.h"
#include "platform/win/change_notification.h"
#include "platform/win/descriptor_event.h"
#include "platform/win/thread.h"

class CNotifyDirCheck {
public:
    // Called on the watch thread with the changed entry, the change kind and
    // the context; a non-zero answer ends the watch.
    using Callback = int (*)(const CFileInformation& entry, int kind, void* context);

    // A wait for a change is cut into slices of this length, after each of
    // which the running flag is looked at.
    static constexpr DWORD kSliceMs = 258;
    // After a change, the new snapshot is taken this long after it and the
    // watch resumes as long again later, so a burst of writes is compared as one.
    static constexpr DWORD kSettleMs = 358;

    CNotifyDirCheck() = default;
    virtual ~CNotifyDirCheck() { Stop(); }
    CNotifyDirCheck(const CNotifyDirCheck&) = delete;
    CNotifyDirCheck& operator=(const CNotifyDirCheck&) = delete;

    void SetFolder(const std::wstring& folder) { folder_ = folder; }
    void SetCallback(Callback callback, void* context) {
        callback_ = callback;
        context_ = context;
    }
    // False when running already, when a thread is held (one that ended on an
    // error is not started again) or when no callback is set.
    bool Start();
    // Ends the watch and waits for the thread to end, however it ended;
    // nothing is left running.
    void Stop() noexcept;
    // Set by Start, cleared by Stop.
    bool Running() const { return running_; }
    const std::wstring& Folder() const { return folder_; }

    // For the callback: sleeps ms milliseconds, or less when Stop comes
    // first. False when the watch is being stopped.
    bool Pause(DWORD ms);

protected:
    void Run();
    // The failing call's name, the last error and its text, to the debugger output.
    void ReportError(const wchar_t* call);

private:
    // One round: waits for a change and reports it. False when the watch ends.
    bool WatchOnce(HANDLE change, CFileInformation::Snapshot& old, CFileInformation::Snapshot& now);

    Callback callback_ = nullptr;
    void* context_ = nullptr;
    std::wstring folder_;
    std::atomic<bool> running_ {false};
    std::unique_ptr<kel::win::Thread> thread_;
    kel::win::DescriptorEvent stop_;
    // Armed and taken by Start on the caller's thread, so that a change made
    // as soon as Start returns is already a change; the thread takes them over.
    HANDLE armed_ = INVALID_HANDLE_VALUE;
    CFileInformation::Snapshot first_;
};
