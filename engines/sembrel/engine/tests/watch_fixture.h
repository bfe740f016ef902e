#pragma once
// What the folder watcher tests share: waiting for the watcher to act, the
// recording analysis's lines counted, and files of the per-user folder
// written as the settings program writes them.
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "engines/sembrel/engine/tests/install_fixture.h"
#include "engines/settings/voices_ini.h"
#include "platform/text/utf.h"
#include "platform/win/profile.h"

namespace sembrel_test {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// How often what occurs in text.
inline size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// True once done() holds, false when it did not within the limit (by
// default far above the second or two the watcher takes to act).
inline bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 30s) {
    const auto deadline = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(30ms); // a gap, as between a reader's requests: the lock is not fair
    }
    return true;
}

// Longer than the watcher takes to compare, act and watch again.
inline void LetTheWatcherSettle() { std::this_thread::sleep_for(1700ms); }

// The build's own engine folder: the shipped analysis, voices and data.
inline std::wstring RuntimeFolder() { return kel::text::Utf8ToWide(KELMORO_RUNTIME_DIR) + L"/"; }

// One key of voices.ini, as the settings program writes it.
inline void WriteKey(const wchar_t* section, const wchar_t* key, const wchar_t* value) {
    WritePrivateProfileStringW(section, key, value, kel::ini::VoicesIniPath().c_str());
}

// A user dictionary's lines in its own format: UTF-16LE, each line ended by CR LF.
inline void WriteDictionary(const InstallFolder& install, const std::string& name, const std::wstring& lines) {
    install.folder.dir.Write("user/" + name, kel::text::WideToUtf16LeBytes(lines));
}

// The lines the recording analysis got from the point its record had reached.
class CallsSince {
public:
    explicit CallsSince(const InstallFolder& install) : install_(install), from_(install.DravikCalls().size()) {}
    std::string Now() const { return std::string(install_.DravikCalls()).substr(from_); }
    // One re-application of voices.ini sends its nine options, the last with id 9.
    size_t Applied() const { return Count(Now(), "SetOptions 9 "); }
    size_t Reloaded() const { return Count(Now(), "ReloadUserDictionary"); }

private:
    const InstallFolder& install_;
    size_t from_;
};

} // namespace sembrel_test
