#include "engines/sembrel/engine/speak_engine.h"

#include <cstdio>
#include <cwchar>

#include "engines/sembrel/engine/engine_lock.h"
#include "engines/sembrel/engine/load_flags.h"
#include "engines/sembrel/engine/shared_state.h"
#include "platform/espeak/data_folder.h"
#include "engines/settings/voices_ini.h"
#include "platform/text/utf.h"
#include "platform/win/known_folders.h"
#include "platform/win/message_box.h"

using sembrel::Shared;
using sembrel::SharedState;

namespace {

constexpr size_t kTokenIdChars = 1024;

// Option ids and the voices.ini values they carry, in the order they are sent.
void SendOptions(CDravik& dravik, const VoiceSettings& s) {
    dravik.SetOptions(DRAVIK_OPTION_DIGITS, s.digits);
    dravik.SetOptions(DRAVIK_OPTION_TEMPLATE_ACTIVE, s.templateActive);
    dravik.SetOptions(DRAVIK_OPTION_DIACRITICS, s.diacritics);
    dravik.SetOptions(DRAVIK_OPTION_PUNCTUATION_MASK1, static_cast<int32_t>(s.punctuationsRead[0]));
    dravik.SetOptions(DRAVIK_OPTION_PUNCTUATION_MASK2, static_cast<int32_t>(s.punctuationsRead[1]));
    dravik.SetOptions(DRAVIK_OPTION_PUNCTUATION_MASK3, static_cast<int32_t>(s.punctuationsRead[2]));
    dravik.SetOptions(DRAVIK_OPTION_PUNCTUATION_MODE, s.puncs);
    dravik.SetOptions(DRAVIK_OPTION_HE2NOQTE, s.he2Noqte ? 1 : 0);
    dravik.SetOptions(DRAVIK_OPTION_TEMPLATE_ACTIVE_AGAIN, s.templateActive);
}

} // namespace

namespace sembrel {

EngineEnvironment EngineEnvironment::Default() {
    static const int anchor = 0;
    EngineEnvironment e;
    e.moduleFolder = kel::win::ModuleFolder(&anchor);
    e.newConverter = [] {
        int error = 0;
        return src_new(SRC_LINEAR, 1, &error);
    };
    return e;
}

} // namespace sembrel

CSpeakEngine::CSpeakEngine(sembrel::EngineEnvironment environment)
    : environment_(std::move(environment)), id_(sembrel::NewEngineId()), floatIn_(4096), floatOut_(4096),
      sampleOut_(4096) {
    settings_.Reset();
    ResetState();
}

CSpeakEngine::~CSpeakEngine() {
    // Runs for a partial start too: what it acquired is released here.
    ReleaseAll();
}

void CSpeakEngine::ResetState() {
    sapiVolume_ = 100;
    fragmentVolume_ = 50;
    sapiRate_ = 0;
    rateAdjustment_ = 0;
    sapiPitch_ = 0;
    pitchAdjustment_ = 0;
    stop_ = false;
    voiceRate_ = 16000;
    events_.Clear();
    englishQueue_.clear();
    lineQueue_.clear();
    queuedMs_ = 0;
    runPlaced_ = false;
    bytesWritten_ = 0;
}

void CSpeakEngine::Fail(const std::string& why) {
    log_.Write(why + "\r\n");
    std::fprintf(stderr, "Sembrel: the voice did not start: %s\n", why.c_str());
}

bool CSpeakEngine::Init(const WAVEFORMATEX* format, wchar_t* tokenId, const wchar_t* databaseName) {
    std::wstring id = tokenId ? tokenId : L"";
    CoTaskMemFree(tokenId);
    if (initialised_) return true;
    std::lock_guard engineLock(sembrel::EngineLock());

    initialised_ = false;
    format_ = format;
    normalization_ = std::make_unique<CNormalization>();
    espeakMode_ = false;
    settings_.Reset();
    ResetState();
    tokenId_ = id.substr(0, kTokenIdChars - 1);

    if (!LoadVoicesIni()) log_.Write("Settings can not load.\r\n");
    const std::wstring& folder = environment_.moduleFolder;
    voices_ = kel::voices::VoiceTable::Read(folder);
    for (const std::string& problem : voices_.Problems()) log_.Write("Voice table: " + problem + "\r\n");
    espeakMode_ = sembrel::IsEspeakVoice(voices_, settings_.enName) && settings_.espeakDirIsValid != 0;
    if (espeakMode_) {
        // A folder marked valid may have moved or been emptied since; without
        // eSpeak's data the voice speaks through MBROLA rather than beep.
        kel::espeak::DataFolder data = kel::espeak::ResolveDataFolder(settings_.espeakDir);
        if (!data.valid) {
            log_.Write("eSpeak folder refused, speaking through MBROLA: " + kel::text::WideToUtf8(data.error) + "\r\n");
            espeakMode_ = false;
        }
    }

    StartEnglishEngine();
    englishUp_ = true;

    const std::wstring settingsPath = folder + L"settings.xml";
    const std::wstring mbrolaPath = folder + L"mbrola.dll";
    // The token names an MBROLA database; a voice folder of the table may
    // hold the database that answers for it.
    const kel::voices::VoiceFolder* voice = databaseName ? voices_.FindByMbrola(databaseName) : nullptr;
    const std::wstring databasePath = voice ? voice->DatabasePath() : folder + (databaseName ? databaseName : L"");

    if (!normalization_->Load((folder + L"normaliz.dll").c_str())) {
        MessageBoxW(nullptr, L"Can not load idn. please re-install application or contact with customer care",
                    nullptr, MB_OK | MB_ICONERROR);
        log_.Write("Can not load idn!\r\n");
        ReleaseAll();
        return false;
    }

    if (!LoadDravik(settingsPath)) {
        ReleaseAll();
        return false;
    }

    converter_ = environment_.newConverter ? environment_.newConverter() : nullptr;
    if (!converter_) MessageBoxW(nullptr, L"SRC error", nullptr, MB_OK | MB_ICONERROR);

    SharedState& shared = Shared();
    if (!espeakMode_) {
        if (!shared.mbrolaLoaded) {
            if (!shared.mbrola.Load(mbrolaPath.c_str())) {
                Fail("cannot load the MBROLA library " + kel::text::WideToUtf8(mbrolaPath));
                ReleaseAll();
                return false;
            }
            shared.mbrolaLoaded = true;
        }
        // A database that does not open would leave a voice that only seems
        // to have started.
        databasePath_ = kel::text::WideToUtf8(databasePath);
        if (!shared.mbrola.Init(databasePath_.c_str())) {
            shared.mbrolaVoice = 0;
            Fail("cannot open the MBROLA voice database " + databasePath_);
            ReleaseAll();
            return false;
        }
        shared.mbrolaVoice = id_;
        voiceRate_ = settings_.voiceFreq != 0 ? settings_.voiceFreq : shared.mbrola.GetFrequency();
        if (voiceRate_ <= 0) {
            Fail("the MBROLA voice database reports no sample rate");
            ReleaseAll();
            return false;
        }
        // Without a converter only audio already at the output rate can pass.
        if (!converter_ && (!format_ || static_cast<DWORD>(voiceRate_) != format_->nSamplesPerSec)) {
            Fail("no sample-rate converter for a voice at " + std::to_string(voiceRate_) + " Hz");
            ReleaseAll();
            return false;
        }
        SetVolume();
        SetRate();
        SetPitch();
    } else {
        ++shared.espeakUsers;
        espeakUser_ = true;
        if (!shared.espeak)
            shared.espeak = new CEspeakSynth(settings_.espeakDir, format_ ? format_->nSamplesPerSec : 22050,
                                             format_ ? format_->nChannels : 1);
    }

    watcher_.Start(kel::win::PerUserFolder(), &CSpeakEngine::OnFolderChanged, this);
    initialised_ = true;
    return true;
}

bool CSpeakEngine::LoadVoicesIni() {
    CIni ini;
    std::wstring path = kel::ini::VoicesIniPath();
    ini.SetFilePath(path.empty() ? nullptr : path.c_str());
    return kel::ini::ReadVoiceSettings(ini, tokenId_, settings_);
}

bool CSpeakEngine::LoadDravik(const std::wstring& settingsPath) {
    std::string error;
    if (!dravik_.Bind(environment_.moduleFolder + L"libdravik.so", error)) {
        Fail(error);
        return false;
    }
    int32_t voiceIndex = sembrel::VoiceIndexFor(voices_, settings_.enName, espeakMode_);
    if (!dravik_.Load(settingsPath, sembrel::LexiconFlagsFor(settings_), voiceIndex,
                      sembrel::PipelineFlagsFor(settings_.systemMode, voiceIndex, false),
                      static_cast<int32_t>(hostMode_))) {
        // A voice without an analysis handle would take every request and say nothing.
        Fail("the text-analysis library did not load " + kel::text::WideToUtf8(settingsPath));
        return false;
    }
    Shared().analysisVoiceIndex = voiceIndex;
    SendOptions(dravik_, settings_);
    return true;
}

int CSpeakEngine::StartEnglishEngine() {
    if (eloquence_) return 0;
    eloquence_ = std::make_unique<CThreadEloquance>();
    eloquence_->Start();
    eloquence_->CreateSynth(settings_.foreignVoice, settings_.foreignLanguage);
    eloquence_->SetParameter(3, settings_.eloquenceDefaultRate);
    eloquence_->SetOutputFormat(format_ ? format_->nSamplesPerSec : 22050, format_ ? format_->nChannels : 1);
    return 0;
}

void CSpeakEngine::ApplySettings() {
    if (!initialised_) return;
    std::lock_guard engineLock(sembrel::EngineLock());
    try {
        VoiceSettings old = settings_;
        if (!LoadVoicesIni()) log_.Write("Settings can not load.\r\n");
        if (settings_.loadAmiyane != old.loadAmiyane || settings_.loadArabic != old.loadArabic ||
            settings_.systemMode != old.systemMode) {
            dravik_.Unload();
            int32_t voiceIndex = sembrel::VoiceIndexFor(voices_, settings_.enName, espeakMode_);
            if (!dravik_.Load(environment_.moduleFolder + L"settings.xml", sembrel::LexiconFlagsFor(settings_),
                              voiceIndex, sembrel::PipelineFlagsFor(settings_.systemMode, voiceIndex, true),
                              static_cast<int32_t>(hostMode_)))
                log_.Write("The text-analysis library did not load again.\r\n");
            else
                Shared().analysisVoiceIndex = voiceIndex;
        }
        SendOptions(dravik_, settings_);
        if (eloquence_ && (settings_.foreignLanguage != old.foreignLanguage ||
                           settings_.foreignVoice != old.foreignVoice ||
                           settings_.eloquenceDefaultRate != old.eloquenceDefaultRate)) {
            eloquence_->SetParameter(1, settings_.foreignLanguage);
            eloquence_->SetParameter(2, settings_.foreignVoice);
            eloquence_->SetParameter(3, settings_.eloquenceDefaultRate);
        }
        SharedState& shared = Shared();
        if (espeakMode_ && shared.espeak && settings_.espeakDir != old.espeakDir) {
            shared.espeak->Shutdown();
            delete shared.espeak;
            shared.espeak = new CEspeakSynth(settings_.espeakDir, format_ ? format_->nSamplesPerSec : 22050,
                                             format_ ? format_->nChannels : 1);
        }
        // "pitch_value" is read at every request.
        if (settings_.rate != old.rate) SetRate();
        if (settings_.volume != old.volume) SetVolume();
    } catch (...) {
        MessageBoxW(nullptr, L"Error occured in apply settings! Please restart JAWS.", L"Kelmoro Error",
                    MB_OK | MB_ICONERROR);
    }
}

void CSpeakEngine::ReleaseAll() noexcept {
    try {
        std::lock_guard engineLock(sembrel::EngineLock());
        // The watcher goes first, so no re-application of settings can run
        // into what is being released below.
        watcher_.Stop();
        normalization_.reset();
        if (eloquence_) {
            eloquence_->Destroy();
            eloquence_->Stop();
            eloquence_.reset();
        }
        englishUp_ = false;
        dravik_.Unload();
        if (Shared().mbrolaVoice == id_) Shared().mbrolaVoice = 0;
        if (converter_) src_delete(converter_);
        converter_ = nullptr;
        if (espeakUser_) {
            SharedState& shared = Shared();
            espeakUser_ = false;
            if (--shared.espeakUsers == 0 && shared.espeak) {
                shared.espeak->Shutdown();
                delete shared.espeak;
                shared.espeak = nullptr;
            }
        }
        initialised_ = false;
    } catch (...) {
        // Nothing may leave a release; what could not be released stays.
    }
}

void CSpeakEngine::SetCallbacks(AudioCallback audio, EnglishCallback english) {
    audioCallback_ = audio;
    englishCallback_ = english;
}

void CSpeakEngine::RegisterSentenceCallback() {
    std::lock_guard engineLock(sembrel::EngineLock());
    dravik_.RegisterCallback(&CSpeakEngine::OnSentence, this);
}

void CSpeakEngine::AbortEnglish() {
    if (eloquence_) eloquence_->Abort();
}

void CSpeakEngine::OnFolderChanged(int, const std::wstring&, void*) {}
