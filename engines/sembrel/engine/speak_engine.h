#pragma once
// The speech engine behind one voice object: its start (Init), its settings
// from voices.ini and their re-application, and its shutdown
// (speak_engine.cpp); fragment preparation and the hand-off to the analysis
// (fragment_preparation.cpp); the MBROLA route (mbrola_route.cpp) with its
// audio output (audio_output.cpp) and voice parameters
// (voice_parameters.cpp); the eSpeak route (espeak_route.cpp).
#include <atomic>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <samplerate.h>

#include "engines/sembrel/engine/c_dravik.h"
#include "engines/sembrel/engine/debug_log.h"
#include "engines/sembrel/engine/eloquence_thread_placeholder.h"
#include "engines/sembrel/engine/engine_environment.h"
#include "engines/sembrel/engine/english_item.h"
#include "engines/sembrel/engine/event_node.h"
#include "engines/sembrel/engine/event_queue.h"
#include "engines/sembrel/engine/folder_watcher_placeholder.h"
#include "engines/sembrel/engine/normalization.h"
#include "engines/sembrel/espeak/espeak_synth.h"
#include "engines/sembrel/engine/host_mode.h"
#include "engines/settings/voice_settings.h"
#include "engines/settings/voice_table.h"
#include "platform/sapi/sapi_interfaces.h"

class CTTSEngObj;
class CSpeakEngine;

using AudioCallback = int32_t (*)(const int16_t* samples, uint32_t count, EventNode* first, void* context);
using EnglishCallback = int32_t (*)(EnglishItem* first, CSpeakEngine* engine);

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
    bool LoadVoicesIni();
    bool LoadDravik(const std::wstring& settingsPath);
    int StartEnglishEngine();
    // Re-reads voices.ini and applies what changed; for the folder watcher.
    void ApplySettings();
    // Releases everything the engine acquired; safe after a partial start
    // and when called again.
    void ReleaseAll() noexcept;

    void SetCallbacks(AudioCallback audio, EnglishCallback english);
    void SetOwner(CTTSEngObj* owner) { owner_ = owner; }
    CTTSEngObj* Owner() const { return owner_; }
    void RegisterSentenceCallback();
    void SetOutputSite(ISpTTSEngineSite* site) { site_ = site; }

    // The request's SAPI volume (cut to 100), rate (-10 to 10) and pitch
    // ("pitch_value" / 5 - 10, cut to 100), set before each request.
    void SetSapiVolume(uint32_t volume);
    void SetSapiRate(int32_t rate);
    void SetSapiPitch(int32_t pitch);
    // The MBROLA ratios from the stored values; each is sent at once when
    // MBROLA has this voice's database open (never in eSpeak mode).
    void SetVolume();
    void SetRate();
    void SetPitch();

    // Speaks one request: prepares its fragments, hands them to the text
    // analysis and speaks every sentence the analysis calls back with.
    void SpeakFragments(const SPVTEXTFRAG* first);
    // Turns text in visual order back into logical order: read from its end,
    // Arabic-script characters one by one, every run of other characters in
    // its own order (the blanks at its ends change sides with it). output has
    // room for length + 1 characters; true when a character counted as
    // Arabic script.
    static bool ReverseLatinRuns(const wchar_t* text, wchar_t* output, size_t length);
    void ProcessText(TextFragment* first);
    static void FreeFragments(TextFragment* first);

    // The MBROLA route for one analysed sentence (last null: to the end of
    // the list); 1 when it stopped.
    int32_t SpeakWithMbrola(TextFragment* first, TextFragment* last);
    // The eSpeak route for one analysed sentence; 1 when the request was
    // aborted, so that no later sentence is analysed.
    int32_t SpeakWithEspeak(TextFragment* first, TextFragment* last);
    // Writes out the queued lines (as many as MBROLA takes), and reads and
    // hands on the audio.
    void FlushMbrola();
    // Speaks one text of lines directly; 1 when stopped.
    int32_t SynthesizeLine(const char* text);
    // One block of MBROLA samples to the audio callback, resampled to the
    // output rate; 1 when the callback asked to stop.
    int32_t WriteAudio(const int16_t* samples, uint32_t count);
    void AddEvent(int32_t kind, int32_t sourcePosition, int32_t length, const wchar_t* text);
    void ClearEvents() { events_.Clear(); }

    void Abort() { stop_ = true; }
    bool Stopped() const { return stop_; }
    void AbortEnglish();

    void SetHostMode(sembrel::HostMode mode) { hostMode_ = mode; }
    sembrel::HostMode HostMode() const { return hostMode_; }
    sembrel::CDebugLog& Log() { return log_; }
    const VoiceSettings& Settings() const { return settings_; }
    bool IsInitialised() const { return initialised_; }
    bool EspeakMode() const { return espeakMode_; }
    int32_t VoiceRate() const { return voiceRate_; }
    const CThreadEloquance* EloquenceThread() const { return eloquence_.get(); }
    const CNotifyDirCheck& FolderWatcher() const { return watcher_; }

    static int32_t OnSentence(CTextAnalyzer* handle, TextFragment* first, TextFragment* last, void* context);
    static void OnFolderChanged(int kind, const std::wstring& name, void* context);

    // The ratios last computed, for tests.
    float VolumeRatioValue() const { return volumeRatio_; }
    float TimeRatioValue() const { return timeRatio_; }
    float PitchRatioValue() const { return pitchRatio_; }

private:
    void ResetState();
    void Fail(const std::string& why);
    // Sets up the shared analysis handle and MBROLA for this voice when
    // another voice of the process used them last; false when this voice's
    // database no longer opens.
    bool SelectVoice();
    void SendRatios();
    bool MbrolaIsMine() const;
    bool AbortRequested();
    // Reads MBROLA's output in blocks and hands it on until there is none or
    // the callback asks to stop.
    void ReadMbrola();
    void FlushAllLines();
    void HandEnglishQueue();
    // Sends the events still waiting (with no audio) at the current offset.
    void SendPendingEvents();
    int64_t BytesFor(double runMs) const;
    uint32_t OutputRate() const;
    uint32_t OutputChannels() const;

    sembrel::EngineEnvironment environment_;
    CDravik dravik_;
    CTTSEngObj* owner_ = nullptr;
    AudioCallback audioCallback_ = nullptr;
    EnglishCallback englishCallback_ = nullptr;
    const WAVEFORMATEX* format_ = nullptr;
    SRC_STATE* converter_ = nullptr;
    std::unique_ptr<CNormalization> normalization_;
    int32_t voiceRate_ = 16000;
    std::unique_ptr<CThreadEloquance> eloquence_;
    bool englishUp_ = false;
    std::wstring tokenId_;
    VoiceSettings settings_;
    sembrel::CDebugLog log_;
    bool espeakMode_ = false;
    bool espeakUser_ = false; // counted among the eSpeak synthesizer's users
    sembrel::HostMode hostMode_ = sembrel::HostMode::Other;
    bool initialised_ = false;
    CNotifyDirCheck watcher_;
    ISpTTSEngineSite* site_ = nullptr;

    const uint64_t id_;
    std::string databasePath_; // the MBROLA database this voice speaks with
    kel::voices::VoiceTable voices_; // the installed voices, read at the start

    // speaking state
    uint32_t sapiVolume_ = 100;
    uint32_t fragmentVolume_ = 50;
    int32_t sapiRate_ = 0;
    int32_t rateAdjustment_ = 0;
    int32_t sapiPitch_ = 0;
    int32_t pitchAdjustment_ = 0;
    float volumeRatio_ = 1.0f;
    float timeRatio_ = 1.0f;
    float pitchRatio_ = 1.0f;
    std::atomic<bool> stop_ {false};
    sembrel::EventQueue events_;
    std::deque<EnglishItem> englishQueue_;
    std::vector<const char*> lineQueue_; // phone texts owned by the word nodes
    double queuedMs_ = 0;                // lines of the current run, at the normal rate
    bool runPlaced_ = false;             // the current run's events have their offsets
    int64_t bytesWritten_ = 0;           // handed to the audio callback in this request
    std::vector<float> floatIn_;
    std::vector<float> floatOut_;
    std::vector<int16_t> sampleOut_;
};
