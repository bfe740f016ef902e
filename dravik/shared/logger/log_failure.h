#pragma once
// What the linguistic stages write to the log when a step fails: the thrown
// text or the standard exception's message, or the step's own fixed line for
// anything else. The stage then goes on as its step allows.
#include <exception>
#include <string_view>

class CLogger;

namespace Dravik {

void LogStageFailure(CLogger* logger, std::exception_ptr failure, std::wstring_view fallback);

} // namespace Dravik
