#pragma once
// What Windows hands to an attached debugger: here each text goes to stderr
// and to the sink tests install. Nothing is shown to the user.
#include <functional>
#include <string>

#include "platform/win/win_types.h"

void OutputDebugStringW(LPCWSTR text);

namespace kel::win {

using DebugOutputSink = std::function<void(const std::wstring&)>;

// Replaces the sink and returns the previous one; an empty sink keeps only stderr.
DebugOutputSink SetDebugOutputSink(DebugOutputSink sink);

// The system's message text for an error code the platform layers set (what
// FormatMessageW gives for a system error), without a line break at the end.
std::wstring ErrorText(DWORD code);

} // namespace kel::win
