#pragma once
// A voice object's debug log, written only when its token's "DebugMode" is
// "1": narrow lines appended to "log_YYMMDD.txt" (two-digit year, month,
// day) in the user's own log folder, $XDG_STATE_HOME/kelmoro_log/ (else
// ~/.local/state/kelmoro_log/). The log holds what was spoken, so the folder
// is created with mode 0700 and refused when it is a link or open to others,
// and the file is opened without following links, with mode 0600.
#include <string>
#include <string_view>

namespace sembrel {

class CDebugLog {
public:
    CDebugLog() = default;
    ~CDebugLog();
    CDebugLog(const CDebugLog&) = delete;
    CDebugLog& operator=(const CDebugLog&) = delete;

    // Opens the day's file once and writes the header
    // "*** hh:mm:ss ********************************\r\n"; an open log stays
    // as it is. False when the folder or file cannot be had safely.
    bool Open();
    bool IsOpen() const { return fd_ >= 0; }
    // Appends the text as it is (callers end their lines with "\r\n").
    void Write(std::string_view text);
    void Close();

    // The folder the log goes to, ending in '/'; empty without a home.
    static std::string Folder();

private:
    int fd_ = -1;
};

} // namespace sembrel
