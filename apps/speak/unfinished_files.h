#pragma once
// The files speak is writing and has not finished. A signal that ends the
// program (SIGINT, SIGTERM, SIGHUP from a closed terminal or a dropped
// session, SIGQUIT) removes them before it does, as every other
// failure does, so no half-written WAV with unknown sizes stays behind;
// standard output is never among them. SIGPIPE is ignored: a write to a pipe
// nobody reads fails, and is reported, like any other failed write.
#include <string>

namespace speak {

// Installs the handlers; once, before any output is opened.
void RemoveUnfinishedFilesOnSignals();

// A file to remove should a signal end the program; a slot number, or -1
// when there is no room (the file is then only removed by the program).
int AddUnfinishedFile(const std::string& path);
// The file is finished, or removed already.
void DropUnfinishedFile(int slot);

} // namespace speak
