#pragma once
// The program's command line as the application object reads it.
#include <string>

namespace ormandel {

// The text after the program path: here the arguments joined by single
// blanks, so "-autostart x" and an argument "-autostart " stay distinct from
// "-autostart".
std::wstring CommandLineText(int argc, char** argv);

// "-autostart" in any letter case and nothing else: the start at logon,
// which stays hidden in the tray.
bool IsAutoStartCommandLine(const std::wstring& commandLine);

} // namespace ormandel
