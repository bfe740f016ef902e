#pragma once
// What the library writes to its log when it catches a failure. A failure's
// text is the message of the CError (or standard exception) that was thrown;
// anything else thrown has none, and the catch site's fixed line speaks for it.
#include <exception>
#include <string>
#include <string_view>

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
void LogFailure(CLogger* logger, std::exception_ptr failure, std::wstring_view line, FailureLine where) noexcept;

} // namespace Dravik
