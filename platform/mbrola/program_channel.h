#pragma once
// The real MBROLA program behind a channel: one child process running
//   mbrola -e [-f ratio] [-l rate] [-R renames] [-C clones] DATABASE - -.wav
// fed over its input and read back over its output. The WAV header the
// program writes as soon as its database is open gives the sample rate.
//
// Writes wait in an all-or-nothing queue of the library's own; a flush sends
// them with "#" (which ends the utterance) and an end marker: a phone the
// database does not have, given no duration and followed by another "#".
// Under -e that phone yields no sound, only a warning naming it, and the
// program writes that warning after all of the utterance's audio. So a read
// blocks until samples arrive or the marker's warning shows the run is over.
//
// The program's ";; F" line replaces its -f ratio rather than multiplying
// it, so the library multiplies every F line by the voice's pitch ratio. A
// child that dies is an error for the run in progress; the next flush starts
// a new one with the ratios the old one had.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/mbrola/input_queue.h"
#include "platform/process/child_process.h"

namespace kel::mbrola {

using process::ChildProcess;

// What to run for a voice.
struct ProgramVoice {
    std::string program;  // path of the MBROLA program
    std::string database; // path of the diphone database
    double pitchRatio = 1;
    int outputRate = 0;  // -l: output at this rate, formants scaled and duration and pitch kept; 0: the database's
    std::string renames; // "from to" pairs: input name from is read as the database phone to
    std::string clones;  // "phone copy" pairs: copy becomes a phone like phone

    bool operator==(const ProgramVoice&) const = default;
};

class ProgramChannel {
public:
    static constexpr size_t kQueueCapacity = 8192; // characters

    explicit ProgramChannel(ProgramVoice voice) : voice_(std::move(voice)) {}

    // Runs the program and waits until it has opened the database: 0, or an
    // error code below 0 with the program's own words in LastErrorText.
    int Start();
    void Close();
    // As MbrolaChannel: characters taken, 0 when the queue has no room now,
    // below 0 for a text the queue can never hold.
    int Write(const char* text);
    int Flush();
    // Samples read, 0 when the flushed input is all spoken, below 0 (once)
    // when the program ended or stopped answering during the run.
    int Read(int16_t* out, int wanted);
    // Drops the queue and the audio not read, and gives the voice a fresh
    // program with the ratios it had.
    void Reset();
    // Ratios back to 1 as for a database just opened; drops what is pending
    // (a run in flight by starting the program again).
    void Reopen();

    const ProgramVoice& Voice() const { return voice_; }
    int Frequency() const { return rate_; }
    void SetVolumeRatio(float ratio) { volume_ = ratio; }
    void SetNoError(bool noError) { noError_ = noError; }
    int LastError() const { return error_; }
    const std::string& LastErrorText() const { return errorText_; }
    pid_t Pid() const { return child_.Pid(); }

private:
    bool Spawn(bool waitUntilOpen);
    bool WaitUntilOpen();
    void Take(const std::vector<ChildProcess::Chunk>& chunks);
    void TakeOutput(const std::string& bytes);
    void TakeErrorLine(const std::string& line);
    void ChildEnded();
    std::string RatioLines() const;
    std::string Rewrite(const std::string& run);
    void SetError(int code, const std::string& text);

    ProgramVoice voice_;
    ChildProcess child_;
    InputQueue input_ {kQueueCapacity};
    std::string header_; // the WAV header while it is incomplete
    bool headerDone_ = false;
    std::string refusal_; // why the program's output cannot be taken
    int rate_ = 0;
    std::string oddByte_;        // half a sample
    std::vector<int16_t> audio_; // samples not read yet, from audioAt_
    size_t audioAt_ = 0;
    std::string errorLine_; // an unfinished line of the program's warnings
    std::string lastWords_; // the program's first message, else its last warning
    bool lastWordsFinal_ = false;
    std::deque<uint64_t> markers_;
    uint64_t nextMarker_ = 1;
    bool outputEnded_ = false;
    bool spoken_ = false;    // the program has had input since it started
    bool runBroken_ = false; // a read still owes the caller an error
    double timeRatio_ = 1;   // the last ratios the caller gave
    double pitchRatio_ = 1;
    float volume_ = 1;
    bool noError_ = false;
    int error_ = 0;
    std::string errorText_;
};

} // namespace kel::mbrola
