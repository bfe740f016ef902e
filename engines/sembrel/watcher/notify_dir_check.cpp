#include "engines/sembrel/watcher/notify_dir_check.h"

#include <algorithm>
#include <cstdio>
#include <exception>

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

} // namespace

bool CNotifyDirCheck::Start() {
    if (running_ || thread_ || !callback_) return false;
    stop_.Reset();
    armed_ = FindFirstChangeNotificationW(folder_.c_str(), TRUE, kFilter);
    first_.clear();
    if (armed_ != INVALID_HANDLE_VALUE) {
        try {
            CFileInformation::EnumFolder(folder_, first_);
        } catch (const std::exception&) {
            // the thread arms and lists again on its own
            FindCloseChangeNotification(armed_);
            armed_ = INVALID_HANDLE_VALUE;
            first_.clear();
        }
    }
    running_ = true;
    thread_ = std::make_unique<kel::win::Thread>();
    if (!thread_->Start([this] { Run(); })) {
        thread_.reset();
        running_ = false;
        if (armed_ != INVALID_HANDLE_VALUE) FindCloseChangeNotification(armed_);
        armed_ = INVALID_HANDLE_VALUE;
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
    HANDLE change = armed_;
    armed_ = INVALID_HANDLE_VALUE;
    try {
        CFileInformation::Snapshot old, now;
        if (change == INVALID_HANDLE_VALUE) {
            change = FindFirstChangeNotificationW(folder_.c_str(), TRUE, kFilter);
            if (change == INVALID_HANDLE_VALUE) {
                ReportError(L"FindFirstChangeNotification");
                return;
            }
            CFileInformation::EnumFolder(folder_, old);
        } else {
            old.swap(first_);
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
    return true;
}

void CNotifyDirCheck::ReportError(const wchar_t* call) {
    const DWORD code = GetLastError();
    const std::wstring line = std::wstring(call ? call : L"") + L" Error N" + std::to_wstring(static_cast<int>(code)) +
                              L"\n" + kel::win::ErrorText(code);
    OutputDebugStringW(line.c_str());
}
