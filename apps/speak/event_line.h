#pragma once
// One line of speak's events output: tab-separated fields, one event a line.
#include <string>

#include "platform/sapi/engine_site.h"

namespace speak {

// A bookmark name may hold anything; in a line it must stay one field of one
// line and must never reach a terminal as a control sequence. A tab, line
// break or backslash is written as \t, \n, \r or \\; every other control
// character (C0, DEL, C1) as \u and its four hex digits, such as \u001b.
std::string EscapedName(const std::wstring& name);

// word, audio byte offset, source offset, length; or bookmark, audio byte
// offset, escaped name. No line break at the end.
std::string EventLine(const kel::sapi::SiteEvent& event);

} // namespace speak
