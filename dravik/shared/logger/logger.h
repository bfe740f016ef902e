#pragma once
// Appends time-stamped lines to the library's log file, "_DravikLogger.txt" in
// the user's temporary folder: UTF-16LE with a byte-order mark, each line
// "[YYYY/MM/DD hh:mm:ss] message\r\n" in local time. The file only grows.
#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>

class CLogger {
public:
    using Clock = std::time_t (*)();

    explicit CLogger(std::wstring path);
    ~CLogger();
    CLogger(const CLogger&) = delete;
    CLogger& operator=(const CLogger&) = delete;

    // Opens the log for appending, creating it with its byte-order mark when it
    // does not exist. Throws "(CLogger::InitLogger): can not create log file."
    // followed by the path and the reason when it can be neither opened nor
    // created. Never follows a link. No path: no log, false.
    bool InitLogger();
    // One line; returns the characters written, -1 when the log is not open.
    // Messages are cut at 999 characters.
    int Log(std::wstring_view message);
    void Close();
    bool IsOpen() const { return isOpen_; }
    const std::wstring& Path() const { return path_; }

    // Where the time comes from; tests fix it.
    static void SetClock(Clock clock);

private:
    std::wstring path_;
    std::FILE* file_ = nullptr;
    bool isOpen_ = false;
};
