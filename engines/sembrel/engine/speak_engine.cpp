#include "engines/sembrel/engine/speak_engine.h"

#include <cstdio>
#include <filesystem>
#include <future>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

#include "engines/sembrel/engine/engine_lock.h"
#include "engines/sembrel/engine/load_flags.h"
#include "engines/sembrel/engine/shared_state.h"
#include "engines/sembrel/engine/speech_ratios.h"
#include "engines/sembrel/espeak/espeak_synth.h"
#include "engines/settings/private_folder.h"
#include "engines/settings/voices_ini.h"
#include "platform/espeak/data_folder.h"
#include "platform/espeak/runtime.h"
#include "platform/files/input_file.h"
#include "platform/text/utf.h"
#include "platform/win/known_folders.h"
#include "platform/win/message_box.h"
#include "platform/win/profile_cache.h"

using sembrel::Shared;

namespace {

constexpr size_t kTokenIdChars = 1024;

// Whether a message about the installation or the user's files is met for
// the first time in the process: every start of every voice would say it
// again, and it goes to stderr once.
bool FirstTimeInProcess(const std::string& message) {
    static std::mutex lock;
    static std::set<std::string> said;
    std::lock_guard guard(lock);
    return said.insert(message).second;
}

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

std::string JoinedProblems(const kel::voices::VoiceTable& voices) {
    std::string out;
    for (const std::string& problem : voices.Problems()) out += (out.empty() ? "" : "; ") + problem;
    return out;
}

} // namespace

namespace sembrel {

EngineEnvironment EngineEnvironment::Default() {
    static const int anchor = 0;
    EngineEnvironment e;
    e.moduleFolder = kel::win::ModuleFolder(&anchor);
    e.newConverter = [](double inputRate, double outputRate) {
        return kel::audio::Resampler::Make(inputRate, outputRate);
    };
    return e;
}

} // namespace sembrel

CSpeakEngine::CSpeakEngine(sembrel::EngineEnvironment environment) : voice_(std::move(environment)) {
    voice_.settings.Reset();
}

CSpeakEngine::~CSpeakEngine() {
    // Runs for a partial start too: what it acquired is released here.
    ReleaseAll();
}

bool CSpeakEngine::Init(const WAVEFORMATEX* format, wchar_t* tokenId, const wchar_t* databaseName) {
    std::wstring id = tokenId ? tokenId : L"";
    CoTaskMemFree(tokenId);
    if (voice_.initialised) return true;
    std::lock_guard engineLock(sembrel::EngineLock());

    voice_.format = format;
    voice_.espeakMode = false;
    voice_.settings.Reset();
    voice_.stop = false;
    parameters_.Reset();
    mbrola_.Reset();
    voice_.tokenId = id.substr(0, kTokenIdChars - 1);

    const bool settingsFound = LoadVoicesIni();
    if (!settingsFound) voice_.log.Write("Settings can not load.\r\n");
    const std::wstring& folder = voice_.environment.moduleFolder;
    voice_.voices = kel::voices::VoiceTable::Read(folder);
    ReportVoiceTableProblems();
    voice_.espeakMode = sembrel::IsEspeakVoice(voice_.voices, voice_.settings.enName) &&
                        voice_.settings.espeakDirIsValid != 0;
    // A folder marked valid may have moved or been emptied since; without
    // eSpeak's data the voice speaks through MBROLA rather than beep.
    std::string noEspeak;
    if (voice_.espeakMode) {
        kel::espeak::DataFolder data = kel::espeak::ResolveDataFolder(voice_.settings.espeakDir);
        if (!data.valid) {
            noEspeak = "eSpeak's data folder \"" + kel::text::WideToUtf8(voice_.settings.espeakDir) +
                       "\" cannot be used: " + kel::text::WideToUtf8(data.error);
            voice_.espeakMode = false;
        }
    } else {
        noEspeak = WhyNotEspeak(settingsFound);
    }
    ReportEspeakFallback(noEspeak);
    StartEnglishEngine();
    englishUp_ = true;

    const std::wstring settingsPath = folder + L"settings.xml";
    const std::wstring mbrolaPath = folder + L"mbrola.dll";
    // The token names an MBROLA database; a voice folder of the table may
    // hold the database that answers for it.
    const kel::voices::VoiceFolder* owner = databaseName ? voice_.voices.FindByMbrola(databaseName) : nullptr;
    const std::wstring databasePath = owner ? owner->DatabasePath() : folder + (databaseName ? databaseName : L"");

    // MBROLA's program starts and opens its database while the analysis
    // library loads; a failure of either is reported in the order they were
    // once taken in, the analysis first.
    std::future<std::string> mbrolaOpen;
    if (!voice_.espeakMode) mbrolaOpen = OpenMbrolaBeside(mbrolaPath, databasePath);
    // eSpeak's co-process likewise: started first, it is up when the voice is.
    if (voice_.espeakMode) StartEspeakBeside();
    auto failStart = [&] {
        if (mbrolaOpen.valid()) mbrolaOpen.wait();
        ReleaseAll();
        return false;
    };

    if (std::string why; !preparation_.LoadNormalization(folder + L"normaliz.dll", why)) {
        MessageBoxW(nullptr, L"Can not load idn. please re-install application or contact with customer care", nullptr,
                    MB_OK | MB_ICONERROR);
        voice_.log.Write("Can not load idn!\r\n");
        voice_.Fail("the normalisation library " + kel::text::WideToUtf8(folder) + "normaliz.dll did not load: " + why);
        return failStart();
    }

    if (!LoadDravik(settingsPath)) return failStart();

    mbrola_.CreateConverter();
    if (mbrolaOpen.valid()) {
        std::string openError = mbrolaOpen.get();
        // A voice folder that would have answered may be the one left out.
        if (!openError.empty() && !owner && !voice_.voices.Problems().empty())
            openError += "; no voice folder answers for " + kel::text::WideToUtf8(databaseName ? databaseName : L"") +
                         ", and the voice table left out: " + JoinedProblems(voice_.voices);
        if (!mbrola_.Start(openError)) return failStart();
    }

    voice_.initialised = true;
    // Last, so that it never sees a voice half up. A fresh install has no
    // per-user folder until the settings program first saves there: made
    // here, so that the watch sees that save.
    const std::wstring userFolder = kel::win::PerUserFolder();
    std::string notMade; // the watch then says why it cannot watch
    if (!kel::ini::EnsurePrivateFolder(kel::text::WideToUtf8(userFolder), notMade)) voice_.log.Write(notMade + "\r\n");
    watcher_.SetFolder(userFolder);
    watcher_.SetCallback(&CSpeakEngine::OnFolderChanged, this);
    watcher_.Start();
    return true;
}

std::future<std::string> CSpeakEngine::OpenMbrolaBeside(const std::wstring& mbrolaPath,
                                                        const std::wstring& databasePath) {
    auto open = [this, mbrolaPath, databasePath]() -> std::string {
        try {
            return mbrola_.Open(mbrolaPath, databasePath);
        } catch (const std::exception& error) {
            return std::string("cannot start MBROLA: ") + error.what();
        }
    };
    try {
        return std::async(std::launch::async, open);
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, open); // no thread: it opens when asked
    }
}

void CSpeakEngine::StartEspeakBeside() {
    // eSpeak's co-process starts beside the rest of the start and whatever
    // the host does next (it loads eSpeak's library and data in a process of
    // its own), and the voice's first request waits for it: the program is
    // started here, and the thread waits for eSpeak's start in it.
    std::wstring notStarted;
    kel::espeak::Runtime::Instance().LoadLibrary(notStarted); // a failure is reported by the route's start
    try {
        espeakStart_ = std::jthread([folder = voice_.settings.espeakDir] {
            try {
                kel::espeak::Runtime::Instance().Prepare(folder, CEspeakSynth::kVoice);
            } catch (...) {
                // the route's start tries again and says why
            }
        });
    } catch (const std::system_error&) {
        TakeEspeak(); // no thread: eSpeak starts here
    }
}

void CSpeakEngine::TakeEspeak() {
    if (espeakStart_.joinable()) espeakStart_.join();
    espeak_.Start();
}

std::string CSpeakEngine::WhyNotEspeak(bool settingsFound) const {
    const VoiceSettings& s = voice_.settings;
    if (!voicesIniProblem_.empty()) return voicesIniProblem_;
    const std::wstring path = kel::ini::VoicesIniPath();
    if (!settingsFound) {
        std::error_code ec;
        if (!std::filesystem::exists(kel::text::WideToUtf8(path), ec))
            return "there is no voices.ini at " + kel::text::WideToUtf8(path);
        return kel::text::WideToUtf8(path) + " has no voice section whose token-id is the voice's token";
    }
    if (!sembrel::IsEspeakVoice(voice_.voices, s.enName))
        return kel::text::WideToUtf8(path) + " gives the voice the en-name \"" + kel::text::WideToUtf8(s.enName) +
               "\", which is no eSpeak voice";
    if (s.espeakDirIsValid == 0)
        return kel::text::WideToUtf8(path) + " marks eSpeak's data folder as not valid (espeakdirisvalid=0)";
    return {};
}

void CSpeakEngine::ReportEspeakFallback(const std::string& why) {
    // Only the eSpeak voice's token falls back; another voice is what it is.
    const kel::voices::VoiceFolder* own = voice_.voices.FindByToken(voice_.tokenId);
    if (why.empty() || !own || own->kind != kel::voices::VoiceKind::Espeak || voice_.espeakMode) return;
    const kel::voices::VoiceFolder* instead = voice_.voices.FindByIndex(sembrel::kDefaultVoiceIndex);
    const std::string text = "the voice " + kel::text::WideToUtf8(own->name) + " speaks as " +
                             (instead ? kel::text::WideToUtf8(instead->name) : std::string("the first voice")) +
                             " through MBROLA instead of eSpeak: " + why;
    voice_.log.Write(text + "\r\n");
    if (!FirstTimeInProcess(text)) return;
    std::fprintf(stderr, "Sembrel: %s%s\n", text.c_str(), text.back() == '.' ? "" : ".");
}

void CSpeakEngine::ReportVoiceTableProblems() {
    for (const std::string& problem : voice_.voices.Problems()) {
        voice_.log.Write("Voice table: " + problem + "\r\n");
        if (!FirstTimeInProcess("the voice table leaves out " + problem)) continue;
        std::fprintf(stderr, "Sembrel: the voice table leaves out %s\n", problem.c_str());
    }
}

bool CSpeakEngine::LoadVoicesIni() {
    CIni ini;
    std::wstring path = kel::ini::VoicesIniPath();
    ini.SetFilePath(path.empty() ? nullptr : path.c_str());
    // One reading of the file for the values and for why it could not be read.
    const kel::win::ProfileReadScope oneReading;
    const bool found = kel::ini::ReadVoiceSettings(ini, voice_.tokenId, voice_.settings);
    // A file that cannot be read reads as a missing one, the installed
    // values; and a value that is no number reads as its default. The user
    // is told why, once per process for each.
    if (const std::string problem = ini.FileProblem(); !problem.empty()) {
        voicesIniProblem_ = kel::files::UnreadFileMessage(kel::text::WideToUtf8(path), problem);
        const std::string text = voicesIniProblem_ + "; the installed settings are used.";
        voice_.log.Write(text + "\r\n");
        if (FirstTimeInProcess(text)) std::fprintf(stderr, "Sembrel: %s\n", text.c_str());
    } else {
        voicesIniProblem_.clear();
    }
    for (const CIni::UnreadableValue& u : ini.Unreadable()) {
        const std::string text = kel::text::WideToUtf8(path + L": [" + u.section + L"] " + u.key + L"=" + u.value) +
                                 " cannot be read; its default is used instead.";
        if (!FirstTimeInProcess(text)) continue;
        voice_.log.Write(text + "\r\n");
        std::fprintf(stderr, "Sembrel: %s\n", text.c_str());
    }
    return found;
}

bool CSpeakEngine::LoadDravik(const std::wstring& settingsPath) {
    std::string error;
    if (!voice_.dravik.Bind(voice_.environment.moduleFolder + L"libdravik.so", error)) {
        voice_.Fail(error);
        return false;
    }
    const int32_t voiceIndex = voice_.VoiceIndex();
    if (!voice_.dravik.Load(settingsPath, sembrel::LexiconFlagsFor(voice_.settings), voiceIndex,
                            sembrel::PipelineFlagsFor(voice_.settings.systemMode, voiceIndex),
                            static_cast<int32_t>(voice_.hostMode))) {
        // A voice without an analysis handle would take every request and say nothing.
        voice_.Fail("the text-analysis library did not load " + kel::text::WideToUtf8(settingsPath));
        return false;
    }
    Shared().analysisVoiceIndex = voiceIndex;
    SendOptions(voice_.dravik, voice_.settings);
    return true;
}

void CSpeakEngine::StartEnglishEngine() {
    if (eloquence_) return;
    const VoiceSettings& s = voice_.settings;
    eloquence_ = std::make_unique<CThreadEloquance>();
    try {
        eloquence_->Start();
    } catch (...) {
        ReleaseEnglishEngine();
        throw;
    }
    eloquence_->Send(CThreadEloquance::kCreate, static_cast<WPARAM>(s.foreignVoice),
                     static_cast<LPARAM>(s.foreignLanguage));
    eloquence_->Send(CThreadEloquance::kSetParameter, CThreadEloquance::kRate, s.eloquenceDefaultRate);
    eloquence_->SetOutputFormat(voice_.OutputRate(), voice_.OutputChannels());
    eloquence_->SetLevel(sembrel::EnglishLevel(s.volume));
}

void CSpeakEngine::ReleaseEnglishEngine() noexcept {
    englishUp_ = false;
    if (!eloquence_) return;
    // Requests of a shutdown wait no longer than the stop does.
    eloquence_->Send(CThreadEloquance::kDestroy, 0, 0, eloquence_->TimeLimitMs());
    const std::string failure = sembrel::StopAndFree(std::move(eloquence_));
    if (!failure.empty()) {
        voice_.log.Write(failure + "; the Eloquence thread is left running.\r\n");
        std::fprintf(stderr, "kelmoro: %s; the Eloquence thread is left running\n", failure.c_str());
    }
}

void CSpeakEngine::SetOutputSite(ISpTTSEngineSite* site) {
    voice_.site = site;
    if (eloquence_)
        if (CEciSynth* synth = eloquence_->Synth()) synth->SetSite(site);
}

void CSpeakEngine::SpeakEnglish(EnglishItem* first) {
    voice_.englishBytes = 0;
    if (!englishUp_ || !eloquence_ || !first) return;
    eloquence_->Send(CThreadEloquance::kSpeak, 0, reinterpret_cast<LPARAM>(first));
    if (const CEciSynth* synth = eloquence_->Synth()) voice_.englishBytes = synth->BytesWritten();
}

void CSpeakEngine::ApplySettings() {
    if (!voice_.initialised) return;
    std::lock_guard engineLock(sembrel::EngineLock());
    try {
        const VoiceSettings old = voice_.settings;
        const VoiceSettings& now = voice_.settings;
        if (!LoadVoicesIni()) voice_.log.Write("Settings can not load.\r\n");
        if (now.loadAmiyane != old.loadAmiyane || now.loadArabic != old.loadArabic ||
            now.systemMode != old.systemMode) {
            voice_.dravik.Unload();
            const int32_t voiceIndex = voice_.VoiceIndex();
            if (!voice_.dravik.Load(voice_.environment.moduleFolder + L"settings.xml", sembrel::LexiconFlagsFor(now),
                                    voiceIndex, sembrel::PipelineFlagsFor(now.systemMode, voiceIndex),
                                    static_cast<int32_t>(voice_.hostMode)))
                voice_.log.Write("The text-analysis library did not load again.\r\n");
            else
                Shared().analysisVoiceIndex = voiceIndex;
        }
        SendOptions(voice_.dravik, now);
        if (eloquence_ && (now.foreignLanguage != old.foreignLanguage || now.foreignVoice != old.foreignVoice ||
                           now.eloquenceDefaultRate != old.eloquenceDefaultRate)) {
            eloquence_->Send(CThreadEloquance::kSetParameter, CThreadEloquance::kDialect, now.foreignLanguage);
            eloquence_->Send(CThreadEloquance::kSetParameter, CThreadEloquance::kVoice, now.foreignVoice);
            eloquence_->Send(CThreadEloquance::kSetParameter, CThreadEloquance::kRate, now.eloquenceDefaultRate);
        }
        if (voice_.espeakMode && now.espeakDir != old.espeakDir) {
            TakeEspeak();
            espeak_.ReplaceSynthesizer();
        }
        // "pitch_value" is read at every request.
        if (now.rate != old.rate) parameters_.UpdateRate();
        if (now.volume != old.volume) {
            parameters_.UpdateVolume();
            if (eloquence_) eloquence_->SetLevel(sembrel::EnglishLevel(now.volume));
        }
    } catch (const std::exception& e) {
        voice_.log.Write(std::string("Settings not applied: ") + e.what() + "\r\n");
        MessageBoxW(nullptr, L"Error occured in apply settings! Please restart JAWS.", L"Kelmoro Error",
                    MB_OK | MB_ICONERROR);
    } catch (...) {
        voice_.log.Write("Settings not applied: an unknown failure.\r\n");
        MessageBoxW(nullptr, L"Error occured in apply settings! Please restart JAWS.", L"Kelmoro Error",
                    MB_OK | MB_ICONERROR);
    }
}

void CSpeakEngine::FailStart(const std::string& why) noexcept {
    try {
        voice_.Fail(why);
    } catch (...) {
        // Nothing may leave; the line may not have been written.
    }
}

void CSpeakEngine::ReleaseAll() noexcept {
    // The watcher goes first, before any lock (it may be waiting for one), so
    // no reload can run into what is being released below.
    watcher_.Stop();
    try {
        std::lock_guard engineLock(sembrel::EngineLock());
        preparation_.Release();
        ReleaseEnglishEngine();
        voice_.dravik.Unload();
        mbrola_.Release();
        if (espeakStart_.joinable()) espeakStart_.join();
        espeak_.Release();
        voice_.initialised = false;
    } catch (const std::exception& e) {
        // Nothing may leave a release; what could not be released stays.
        voice_.log.Write(std::string("Release stopped: ") + e.what() + "\r\n");
    } catch (...) {
        voice_.log.Write("Release stopped: an unknown failure.\r\n");
    }
}

void CSpeakEngine::RegisterSentenceCallback() {
    std::lock_guard engineLock(sembrel::EngineLock());
    voice_.dravik.RegisterCallback(&CSpeakEngine::OnSentence, this);
}

void CSpeakEngine::AbortEnglish() {
    if (!eloquence_ || !eloquence_->Busy()) return;
    if (CEciSynth* synth = eloquence_->Synth()) synth->SetStop();
}
