#pragma once
// What the library writes to its log when it catches a failure. A failure's
// text is the message of the CError (or standard exception) that was thrown;
// anything else thrown has none, and the catch site's fixed line speaks for it.
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "dravik/shared/error/error.h"

class CLogger;

namespace Dravik {

// Where the catch site's fixed line goes.
enum class FailureLine {
    kAfterText,     // the failure's text (when it has one), then the line
    kInsteadOfText, // the failure's text, or the line when it has none
};

// The text of a caught failure; empty when it has none.
std::string DescribeFailure(std::exception_ptr failure);

// Writes a caught failure to logger; nothing when logger is null. Never
// throws: the log is the last resort, so a failure to write it is dropped.
// A failure for want of memory is counted, logger or not.
void LogFailure(CLogger* logger, std::exception_ptr failure, std::wstring_view line, FailureLine where) noexcept;

// The failures for want of memory caught so far in the process: a request
// that sees the count grow lost part of its reading to the memory.
uint64_t MemoryFailures() noexcept;

// Writes "path: text" for a reader's failure on the file at path (the text
// the reader threw need not say which file it could not take).
void LogFileFailure(CLogger* logger, std::wstring_view path, std::exception_ptr failure) noexcept;

// Runs read, which reads the file at path, and returns what it returns. When
// it throws, the file is named in the log beside the text, and the failure
// leaves with the file, so that whoever reports it further (stderr) names it
// as well.
template <typename Read>
auto ReadingFile(CLogger* logger, std::wstring_view path, Read&& read) -> decltype(read()) {
    try {
        return read();
    } catch (const CError& error) {
        LogFileFailure(logger, path, std::current_exception());
        if (error.File().empty()) throw CError(error.what(), std::wstring(path), error.Cause());
        throw;
    } catch (...) {
        LogFileFailure(logger, path, std::current_exception());
        throw;
    }
}

} // namespace Dravik
