#pragma once
// The speech engine behind one voice object. It brings the voice up (Init),
// re-applies voices.ini and shuts down (speak_engine.cpp), and speaks a
// request (speak_request.cpp) through its parts, each the owner of its own
// state: the voice's start-up state (VoiceState), its volume, rate and pitch
// (VoiceParameters), fragment preparation (FragmentPreparation) and the
// MBROLA and eSpeak routes (MbrolaRoute, EspeakRoute), and the Eloquence
// thread that speaks the diphone voices' English words, and the folder watcher
// that re-applies voices.ini and reloads the dictionaries when they change
// (folder_change.cpp).
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "engines/sembrel/eloquence/thread_eloquance.h"
#include "engines/sembrel/engine/engine_environment.h"
#include "engines/sembrel/engine/espeak_route.h"
#include "engines/sembrel/engine/fragment_preparation.h"
#include "engines/sembrel/engine/host_mode.h"
#include "engines/sembrel/engine/mbrola_route.h"
#include "engines/sembrel/engine/voice_parameters.h"
#include "engines/sembrel/engine/voice_state.h"
#include "engines/sembrel/watcher/notify_dir_check.h"
#include "platform/sapi/sapi_interfaces.h"
#include "platform/win/critical_section.h"

namespace sembrel {
class CTTSEngObj;
}

class CSpeakEngine {
public:
    explicit CSpeakEngine(sembrel::EngineEnvironment environment = sembrel::EngineEnvironment::Default());
    virtual ~CSpeakEngine();
    CSpeakEngine(const CSpeakEngine&) = delete;
    CSpeakEngine& operator=(const CSpeakEngine&) = delete;

    // Brings the voice up. tokenId is task-allocated and always freed here.
    // False when the voice did not start; whatever the failed start had
    // acquired is released again.
    bool Init(const WAVEFORMATEX* format, wchar_t* tokenId, const wchar_t* databaseName);
    // Re-reads voices.ini and applies what changed; for the folder watcher.
    void ApplySettings();
    // Rebuilds the analysis's user and expert dictionaries; for the folder watcher.
    void ReloadUserDictionary();
    // Releases everything the engine acquired; safe after a partial start
    // and when called again. The folder watcher is stopped first.
    void ReleaseAll() noexcept;
    // Stops the folder watcher and waits for it. The voice object does this
    // before it takes its lock to release the engine: the watcher may be
    // waiting for that lock.
    void StopFolderWatcher() noexcept { watcher_.Stop(); }
    // The voice object's lock, which the folder watcher takes (before the
    // engine lock) around its reloads; none for an engine of its own.
    void SetObjectLock(kel::win::CriticalSection* lock) { objectLock_ = lock; }

    void SetCallbacks(AudioCallback audio, EnglishCallback english) {
        mbrola_.SetCallbacks(audio, english);
        espeak_.SetCallback(audio);
    }
    void SetOwner(sembrel::CTTSEngObj* owner) {
        mbrola_.SetOwner(owner);
        espeak_.SetOwner(owner);
    }
    void RegisterSentenceCallback();
    // The request's site, for the routes and the English synthesizer.
    void SetOutputSite(ISpTTSEngineSite* site);
    // Speaks a queue of English words and bookmarks on the Eloquence thread
    // and returns once it is spoken (at once without the thread).
    void SpeakEnglish(EnglishItem* first);

    // The request's SAPI volume (cut to 100), rate (-10 to 10) and pitch
    // ("pitch_value" / 5 - 10, cut to 100), set before each request.
    void SetSapiVolume(uint32_t volume) { parameters_.SetSapiVolume(volume); }
    void SetSapiRate(int32_t rate) { parameters_.SetSapiRate(rate); }
    void SetSapiPitch(int32_t pitch) { parameters_.SetSapiPitch(pitch); }

    // Speaks one request: prepares its fragments, hands them to the text
    // analysis and speaks every sentence the analysis calls back with.
    void SpeakFragments(const SPVTEXTFRAG* first);

    void Abort() { voice_.stop = true; }
    bool Stopped() const { return voice_.stop; }
    // The last request could not be spoken whole (the voice said why).
    bool RequestFailed() const { return voice_.requestFailed; }
    // ... because memory ran out.
    bool RequestOutOfMemory() const { return voice_.requestOutOfMemory; }
    void AbortEnglish();

    void SetHostMode(sembrel::HostMode mode) { voice_.hostMode = mode; }
    sembrel::HostMode HostMode() const { return voice_.hostMode; }
    sembrel::CDebugLog& Log() { return voice_.log; }
    // Why the voice did not start, when the start was cut short outside Init's
    // own checks: to the debug log and to stderr.
    void FailStart(const std::string& why) noexcept;
    const VoiceSettings& Settings() const { return voice_.settings; }
    bool IsInitialised() const { return voice_.initialised; }
    bool EspeakMode() const { return voice_.espeakMode; }
    int32_t VoiceRate() const { return mbrola_.VoiceRate(); }
    const CThreadEloquance* EloquenceThread() const { return eloquence_.get(); }
    const CNotifyDirCheck& FolderWatcher() const { return watcher_; }

    // The analysis's per-sentence callback (context: the engine); 1 stops
    // the analysis.
    static int32_t OnSentence(CTextAnalyzer* handle, TextFragment* first, TextFragment* last, void* context);
    // The folder watcher's callback (context: the engine): a changed voices.ini
    // is applied, a changed dictionary or dictionary list reloads the
    // dictionaries. Always 0, to go on watching.
    static int OnFolderChanged(const CFileInformation& entry, int kind, void* context);

    // The ratios last computed, for tests.
    float VolumeRatioValue() const { return parameters_.VolumeRatio(); }
    float TimeRatioValue() const { return parameters_.TimeRatio(); }
    float PitchRatioValue() const { return parameters_.PitchRatio(); }

private:
    // Reads the voice's voices.ini values; false when no section is the voice's.
    bool LoadVoicesIni();
    // Why the voice's settings do not let it speak through eSpeak; empty when
    // they do (or it is no eSpeak voice).
    std::string WhyNotEspeak(bool settingsFound) const;
    // The eSpeak voice that speaks through MBROLA instead says so, and why:
    // to the log, and once per process to stderr.
    void ReportEspeakFallback(const std::string& why);
    // The voice folders the table left out, with why: to the log, and once per process to stderr.
    void ReportVoiceTableProblems();
    // Binds and loads the analysis library for the voice's start (the eSpeak
    // voice starts eSpeak in between).
    bool LoadDravik(const std::wstring& settingsPath);
    // MbrolaRoute::Open on a thread of its own (in turn, when asked, if no
    // thread can be had); its answer is why the voice cannot speak, or empty.
    std::future<std::string> OpenMbrolaBeside(const std::wstring& mbrolaPath, const std::wstring& databasePath);
    // eSpeak's library loaded here and its start on a thread of its own.
    void StartEspeakBeside();
    // The eSpeak voice's route, taken at its first use: waits for eSpeak's
    // start and counts the voice among the synthesizer's users. Called under
    // the engine lock.
    void TakeEspeak();
    // Starts the Eloquence thread and its synthesizer; throws EngineError when
    // the thread does not start.
    void StartEnglishEngine();
    // Destroys the synthesizer and stops the thread, never throwing; a
    // thread that does not stop in time is logged and left allocated.
    void ReleaseEnglishEngine() noexcept;
    // Sets up the shared analysis handle and MBROLA for this voice when
    // another voice of the process used them last; false when this voice's
    // database no longer opens.
    bool SelectVoice();
    // Hands the prepared list to the analysis, which calls back sentence by
    // sentence, then frees the analysis's words.
    void ProcessText(TextFragment* first);
    // A silence no route spoke, after the audio so far.
    void SpeakSilence(uint32_t ms);
    // A bookmark no route sent, at the end of the audio so far.
    void SendBookmark(int32_t sourceOffset, int32_t length, const wchar_t* text);

    sembrel::VoiceState voice_;
    sembrel::VoiceParameters parameters_ {voice_};
    sembrel::FragmentPreparation preparation_;
    sembrel::MbrolaRoute mbrola_ {voice_, parameters_, this};
    sembrel::EspeakRoute espeak_ {voice_, parameters_};
    // eSpeak starting on a thread of its own after the rest of the start.
    std::jthread espeakStart_;
    std::unique_ptr<CThreadEloquance> eloquence_;
    bool englishUp_ = false;
    // Why voices.ini could not be read at the last reading; empty when it was.
    std::string voicesIniProblem_;
    kel::win::CriticalSection* objectLock_ = nullptr;
    CNotifyDirCheck watcher_;
};
