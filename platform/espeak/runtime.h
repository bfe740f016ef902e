#pragma once
// The process's one eSpeak synthesizer. eSpeak keeps its state in globals, so
// every module of the process that speaks with it goes through this runtime,
// built as one shared library (libkel_espeak.so), and every use of eSpeak
// takes the runtime's lock. eSpeak's own library (libespeak-ng.so.1) is
// loaded by the first Initialise, so a process that never speaks through
// eSpeak does not load it.
//
// eSpeak hangs when it is initialised again and then terminated or
// synchronised, so: the first Initialise starts it with synchronous output;
// a different data folder is one more espeak_Initialize, never preceded by
// espeak_Terminate; espeak_Terminate and espeak_Synchronize are never called
// (synchronous synthesis has returned all its audio when espeak_Synth returns).
// Each request carries its own voice, parameters, callback and context.
#include <mutex>
#include <string>

#include "platform/espeak/speak_request.h"

#define KEL_ESPEAK_EXPORT __attribute__((visibility("default")))

namespace kel::espeak {

enum class Parameter { Rate, Volume, Pitch };

struct InitialiseResult {
    bool ok = false;
    std::wstring error; // when not ok
};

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
    // Loads eSpeak's library (and the libraries it brings) without starting
    // it, so that a start can take the dynamic loader while it does nothing
    // else beside and leave the rest of eSpeak's start to a thread of its
    // own. False, with the reason in error, when it cannot be loaded.
    bool LoadLibrary(std::wstring& error);

    bool IsInitialised() const;
    // The sample rate eSpeak answered; 0 before initialisation.
    int SampleRate() const;
    // The data folder in use (empty for eSpeak's own, or before initialisation).
    std::wstring DataFolder() const;
    // eSpeak's default value of a parameter (rate 175, volume 100, pitch 50).
    int DefaultParameter(Parameter which) const;

    // Synthesises the request on the calling thread and returns when all its
    // audio has gone to the callback or the callback stopped it.
    SpeakResult Speak(const SpeakRequest& request);

    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

private:
    Runtime() = default;
    InitialiseResult Initialise(const std::wstring& dataFolder, bool keepCurrent);
    bool SelectVoice(const SpeakRequest& request);

    mutable std::mutex lock_;
    bool initialised_ = false;
    int sampleRate_ = 0;
    std::wstring dataFolder_;
    std::string currentVoice_; // voice selection in force, to skip reloading it
};

} // namespace kel::espeak
