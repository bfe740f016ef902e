#pragma once
// The speech engine behind one voice object: its start (Init), its settings
// from voices.ini and their re-application, and its shutdown. Speaking itself
// (fragment preparation, the MBROLA and eSpeak routes) comes in later steps;
// SpeakFragments is a placeholder until then.
#include <atomic>
#include <memory>
#include <string>

#include <samplerate.h>

#include "engines/sembrel/engine/c_dravik.h"
#include "engines/sembrel/engine/debug_log.h"
#include "engines/sembrel/engine/eloquence_thread_placeholder.h"
#include "engines/sembrel/engine/engine_environment.h"
#include "engines/sembrel/engine/espeak_synth_placeholder.h"
#include "engines/sembrel/engine/event_node.h"
#include "engines/sembrel/engine/folder_watcher_placeholder.h"
#include "engines/sembrel/engine/normalization.h"
#include "platform/ini/voice_settings.h"
#include "platform/sapi/sapi_interfaces.h"

class CTTSEngObj;
class CSpeakEngine;

using AudioCallback = int32_t (*)(const int16_t* samples, uint32_t count, EventNode* first, void* context);
using EnglishCallback = int32_t (*)(WordNode* first, CSpeakEngine* engine);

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

    // Speaking state the voice object sets before each request.
    void SetSapiVolume(int32_t volume) { sapiVolume_ = volume; }
    void SetSapiRate(int32_t rate) { sapiRate_ = rate; }
    void SetSapiPitch(int32_t pitch) { sapiPitch_ = pitch; }
    // PLACEHOLDER until fragment preparation and the MBROLA route are built:
    // the request is taken and nothing is analysed or spoken.
    void SpeakFragments(const SPVTEXTFRAG* first);
    void Abort() { stop_ = true; }
    void AbortEnglish();

    void SetHostMode(int32_t mode) { hostMode_ = mode; }
    int32_t HostMode() const { return hostMode_; }
    sembrel::CDebugLog& Log() { return log_; }
    const VoiceSettings& Settings() const { return settings_; }
    bool IsInitialised() const { return initialised_; }
    bool EspeakMode() const { return espeakMode_; }
    int32_t VoiceRate() const { return voiceRate_; }
    const CThreadEloquance* EloquenceThread() const { return eloquence_.get(); }
    const CNotifyDirCheck& FolderWatcher() const { return watcher_; }

    static int32_t OnSentence(CTextAnalyzer* handle, TextFragment* first, TextFragment* last, void* context);
    static void OnFolderChanged(int kind, const std::wstring& name, void* context);

private:
    void ResetState();
    void Fail(const std::string& why);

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
    int32_t hostMode_ = 0;
    bool initialised_ = false;
    CNotifyDirCheck watcher_;
    ISpTTSEngineSite* site_ = nullptr;

    // speaking state
    int32_t sapiVolume_ = 100;
    int32_t sapiRate_ = 0;
    int32_t sapiPitch_ = 0;
    std::atomic<bool> stop_ {false};
};
