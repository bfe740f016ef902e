#pragma once
// The new files speak is writing beside their targets and has not put in
// their places yet. A signal that ends the program (SIGINT, SIGTERM, SIGHUP
// from a closed terminal or a dropped session, SIGQUIT, SIGXCPU, SIGALRM,
// SIGUSR1, SIGUSR2, SIGVTALRM and the like) removes them before it does, as
// every other failure does, and the files that were there stay; only a
// signal the program cannot catch (SIGKILL) or a crash leaves one, for the
// next run to remove. SIGPIPE and SIGXFSZ are ignored: a write to a pipe
// nobody reads, or past the file-size limit, fails and is reported like any
// other failed write.
#include <string>

namespace speak {

// Installs the handlers; once, before any output is opened. A signal the
// caller ignores (nohup) or that has a handler already keeps it.
void RemoveUnfinishedFilesOnSignals();

// A file to remove should a signal end the program; a slot number, or -1
// when there is no room (the file is then only removed by the program).
int AddUnfinishedFile(const std::string& path);
// The file is in its place, or removed already.
void DropUnfinishedFile(int slot);

// While it lives, a signal that would end the program waits, so that the
// finished files all take their places, and ends it afterwards. Ended()
// tells that a signal was ending the program already when it began: the
// files are being removed, and must not be put in place.
class EndingSignalsHeld {
public:
    EndingSignalsHeld();
    ~EndingSignalsHeld();
    EndingSignalsHeld(const EndingSignalsHeld&) = delete;
    EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

    bool Ended() const { return ended_; }

private:
    bool ended_ = false;
};

} // namespace speak
