#include "engines/sembrel/watcher/notify_dir_check.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include <sys/stat.h>

#include "platform/text/utf.h"
#include "platform/win/change_notification.h"
#include "platform/win/debug_output.h"
#include "platform/win/last_error.h"

namespace {

constexpr DWORD kFilter = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME | FILE_NOTIFY_CHANGE_ATTRIBUTES |
                          FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE;

// The next difference between the snapshots, taken into the old one so that
// the one after it is found next. The comparison answers the first
// difference; an entry it finds added or removed whose path is in the other
// snapshot too is a file that changed as well.
int NextChange(CFileInformation::Snapshot& old, const CFileInformation::Snapshot& now, CFileInformation& entry) {
    int kind = CFileInformation::CompareSnapshots(old, now, entry);
    const std::wstring path = entry.FullPath();
    auto samePath = [&path](const CFileInformation& e) { return e.FullPath() == path; };
    auto identical = [&entry](const CFileInformation& e) { return e.IsIdentical(entry); };
    if (kind == CFileInformation::kChanged) {
        for (size_t i = 0; i < old.size(); ++i) {
            if (!old[i].IsIdentical(now[i])) {
                old[i] = now[i];
                break;
            }
        }
    } else if (kind == CFileInformation::kAdded) {
        auto same = std::find_if(old.begin(), old.end(), samePath);
        if (same != old.end()) {
            *same = entry;
            kind = CFileInformation::kChanged;
        } else {
            const auto at = static_cast<size_t>(std::find_if(now.begin(), now.end(), identical) - now.begin());
            old.insert(old.begin() + static_cast<std::ptrdiff_t>(std::min(at, old.size())), entry);
        }
    } else if (kind == CFileInformation::kRemoved) {
        auto gone = std::find_if(old.begin(), old.end(), identical);
        auto same = std::find_if(now.begin(), now.end(), samePath);
        if (same != now.end()) {
            *gone = *same;
            entry = *same;
            kind = CFileInformation::kChanged;
        } else {
            old.erase(gone);
        }
    }
    return kind;
}

bool IsFolder(const std::wstring& folder) {
    struct stat st {};
    return ::stat(kel::text::WideToUtf8(folder).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

bool CNotifyDirCheck::Start() {
    if (running_ || thread_ || !callback_) return false;
    stop_.Reset();
    // The first listing is taken here, so that a change made as soon as Start
    // returns is a change; the notification is asked for later (Run).
    first_.clear();
    firstTaken_ = false;
    try {
        CFileInformation::EnumFolder(folder_, first_);
        firstTaken_ = IsFolder(folder_);
    } catch (const std::exception&) {
        first_.clear(); // the thread lists the folder again when it arms
    }
    running_ = true;
    thread_ = std::make_unique<kel::win::Thread>();
    if (!thread_->Start([this] { Run(); })) {
        thread_.reset();
        running_ = false;
    }
    return running_;
}

void CNotifyDirCheck::Stop() noexcept {
    if (!thread_) return;
    running_ = false;
    stop_.Set();
    // Never reached from the watch thread itself; if it were, it could not
    // wait for its own end.
    if (thread_->Id() == GetCurrentThreadId()) return;
    thread_->Join();
    thread_.reset();
}

bool CNotifyDirCheck::Pause(DWORD ms) {
    if (!stop_.IsValid())
        Sleep(ms);
    else if (stop_.Wait(ms) == WAIT_OBJECT_0)
        return false;
    return running_;
}

void CNotifyDirCheck::Run() {
    HANDLE change = INVALID_HANDLE_VALUE;
    try {
        CFileInformation::Snapshot old, now;
        old.swap(first_);
        // A voice started for one short text never asks for the notification:
        // closing one waits for the kernel, up to tens of milliseconds. What
        // changed meanwhile is found against the listing Start took.
        const bool listed = firstTaken_;
        if (listed && !Pause(kArmDelayMs)) return;
        change = FindFirstChangeNotificationW(folder_.c_str(), TRUE, kFilter);
        if (change == INVALID_HANDLE_VALUE) {
            ReportError(L"FindFirstChangeNotification");
            return;
        }
        if (!listed) {
            old.clear();
            CFileInformation::EnumFolder(folder_, old);
        } else {
            CFileInformation::EnumFolder(folder_, now);
            if (!ReportChanges(old, now)) running_ = false;
        }
        while (running_ && WatchOnce(change, old, now)) {}
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kelmoro: the folder watch ended: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "kelmoro: the folder watch ended by an unknown failure\n");
    }
    if (change != INVALID_HANDLE_VALUE) FindCloseChangeNotification(change);
}

bool CNotifyDirCheck::WatchOnce(HANDLE change, CFileInformation::Snapshot& old, CFileInformation::Snapshot& now) {
    // The stop event first: once set, it answers before any change.
    HANDLE handles[] = {stop_.Handle(), change};
    const DWORD count = stop_.IsValid() ? 2 : 1;
    HANDLE* waited = stop_.IsValid() ? handles : handles + 1;
    const DWORD changed = WAIT_OBJECT_0 + count - 1;
    DWORD woke;
    while ((woke = WaitForMultipleObjects(count, waited, FALSE, kSliceMs)) == WAIT_TIMEOUT)
        if (!running_) return false;
    if (woke == WAIT_FAILED) {
        ReportError(L"WaitForMultipleObjects");
        return false;
    }
    if (woke != changed) return false;

    if (!Pause(kSettleMs)) return false;
    // Asked for again before the new snapshot: a write after this point
    // starts the next round, so none is lost between two rounds.
    if (!FindNextChangeNotification(change)) {
        ReportError(L"FindNextChangeNotification");
        return false;
    }
    now.clear();
    CFileInformation::EnumFolder(folder_, now);
    if (!Pause(kSettleMs)) return false;

    return ReportChanges(old, now);
}

bool CNotifyDirCheck::ReportChanges(CFileInformation::Snapshot& old, CFileInformation::Snapshot& now) {
    // Every change of the burst is reported, each once: saving the settings
    // and the dictionary list together must apply both.
    CFileInformation entry;
    for (size_t round = 0; round <= old.size() + now.size(); ++round) {
        const int kind = NextChange(old, now, entry);
        if (kind == CFileInformation::kNoChange) break;
        if (callback_(entry, kind, context_) != 0 || !running_) return false;
    }
    // What was compared is what the next round compares with.
    old.swap(now);
    now.clear();
    return true;
}

void CNotifyDirCheck::ReportError(const wchar_t* call) {
    const DWORD code = GetLastError();
    // The folder too: the system's text alone does not say which path it means.
    const std::wstring line = std::wstring(call ? call : L"") + L" Error N" + std::to_wstring(static_cast<int>(code)) +
                              L"\n" + kel::win::ErrorText(code) + L"\nThe folder watched: " + folder_;
    OutputDebugStringW(line.c_str());
}
