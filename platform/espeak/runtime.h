#pragma once
// The process's one eSpeak synthesizer. libespeak-ng never comes into the
// host: it runs in a co-process of ours (kel-espeak-coprocess), since
// espeak-ng 1.51 aborts and corrupts memory on some texts, and a host that
// speaks for a screen reader must outlive any text. This runtime, one
// shared library (libkel_espeak.so) for every module of the process, keeps
// the co-process and speaks through it: a request's text, voice,
// parameters and callback go in, its audio comes back as eSpeak makes it,
// a block at a time, and a callback's 1 stops eSpeak at its next block
// (what it made meanwhile goes nowhere). Every use takes the runtime's lock.
//
// The text is cut, before it reaches eSpeak, by what eSpeak gathers
// (speech_pieces.h), so that speech stays whole; the co-process is the
// guarantee, not the way to speak. When it ends (abort, signal, memory
// error) or stops answering, a new one is started with the same data and
// voice, and the request goes on from the piece it was speaking, without
// the audio already delivered; a piece that ends it twice in a row is left
// out and named. Nothing is tried more than twice.
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "platform/espeak/coprocess_channel.h"
#include "platform/espeak/speak_request.h"

#define KEL_ESPEAK_EXPORT __attribute__((visibility("default")))

namespace kel::espeak {

enum class Parameter { Rate, Volume, Pitch };

struct InitialiseResult {
    bool ok = false;
    std::wstring error; // when not ok
};

// What a request's trouble cost, said on standard error after "speaker: ":
// one line for a co-process that ended in the middle (when nothing was lost),
// and one for each text left out, quoting its first words.
KEL_ESPEAK_EXPORT void SayTrouble(const SpeakTrouble& trouble, const char* speaker);

class KEL_ESPEAK_EXPORT Runtime {
public:
    static Runtime& Instance();

    // dataFolder holds "espeak-ng-data" or "espeak-data", or is that folder;
    // an empty text means eSpeak's own data. The same folder again changes
    // nothing. A folder that is refused leaves a running runtime as it was.
    // Fails with a reason when eSpeak's library cannot be loaded.
    InitialiseResult Initialise(const std::wstring& dataFolder);
    // For a voice's start, on a thread of its own beside the rest of the
    // start: initialises with dataFolder unless the runtime already is, with
    // whatever folder, so it never starts again under another voice; then
    // selects voice (an eSpeak voice name, when given), so that the first
    // request does not wait for its dictionary. A voice eSpeak does not have
    // is left for the request to report.
    InitialiseResult Prepare(const std::wstring& dataFolder, const std::string& voice = {});
    // Initialises with eSpeak's own data unless some user already did.
    InitialiseResult EnsureInitialised();
    // Starts the co-process, which loads eSpeak's library at once, without
    // waiting for it: a voice's start goes on beside it. False, with the
    // reason in error, when the program cannot be run.
    bool LoadLibrary(std::wstring& error);

    bool IsInitialised() const;
    // The sample rate eSpeak answered; 0 before initialisation.
    int SampleRate() const;
    // The data folder in use (empty for eSpeak's own, or before initialisation).
    std::wstring DataFolder() const;
    // eSpeak's default value of a parameter (rate 175, volume 100, pitch 50).
    int DefaultParameter(Parameter which) const;

    // Synthesises the request and returns when all its audio has gone to
    // the callback (on the calling thread) or the callback stopped it. What
    // the co-process's ends cost the request goes to trouble; without one,
    // it is said on standard error.
    SpeakResult Speak(const SpeakRequest& request, SpeakTrouble* trouble = nullptr);

    // The co-processes that ended or stopped answering under a request or a
    // start, since the process began.
    size_t CoprocessEnds() const { return ends_.load(); }
    // The running co-process; 0 when none runs.
    pid_t CoprocessId() const;
    // The starts of eSpeak (espeak_Initialize) asked for by Initialise and
    // Prepare since the process began; a new co-process's start is not one.
    size_t Initialisations() const { return initialisations_.load(); }

    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

private:
    friend class RemoteSpeech;
    Runtime() = default;
    InitialiseResult Initialise(const std::wstring& dataFolder, bool keepCurrent);
    // Under the lock: the co-process running, with eSpeak's library loaded
    // and, once initialised, started with the data in use.
    bool Running(std::string& error);
    // Under the lock: one initialisation of eSpeak with path; false when the
    // co-process ended meanwhile.
    bool SendInitialise(const std::string& path, int& rate, std::string& error);
    // The co-process ended: counted, and forgotten with what it had set.
    void Ended();

    mutable std::mutex lock_;
    CoprocessChannel channel_;
    bool ready_ = false; // the running co-process said its library loaded
    bool initialised_ = false;
    int sampleRate_ = 0;
    std::wstring dataFolder_;
    std::string dataPath_; // what the co-process is initialised with
    int defaults_[3] = {175, 100, 50};
    std::string setup_; // voice and parameters in force in the co-process
    std::atomic<size_t> ends_ {0};
    std::atomic<size_t> initialisations_ {0};
};

} // namespace kel::espeak
