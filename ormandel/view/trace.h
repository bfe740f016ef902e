#pragma once
// With KELMORO_ORMANDEL_TRACE set, the view reports on standard error what
// a test driving the program from outside waits for: a window shown or
// hidden, a message box shown and answered.
#include <string>

namespace ormandel {

bool Tracing();
// One line "ormandel: <what>".
void Trace(const std::string& what);

} // namespace ormandel
