#pragma once
// The hook layer is one shared library (as user32 is on Windows), so the
// program that feeds key events and every library that hooks them see the same
// desktop. Its classes are exported explicitly; the build hides everything else.
#define KEL_HOOK_API __attribute__((visibility("default")))
