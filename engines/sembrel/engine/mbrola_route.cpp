#include "engines/sembrel/engine/mbrola_route.h"

#include <cmath>
#include <cstdio>
#include <mutex>

#include "engines/sembrel/engine/engine_lock.h"
#include "engines/sembrel/engine/english_word_item.h"
#include "engines/sembrel/engine/long_phone_lines.h"
#include "engines/sembrel/engine/phone_line_duration.h"
#include "engines/sembrel/engine/prepared_fragment.h"
#include "engines/sembrel/engine/shared_state.h"
#include "engines/sembrel/engine/voice_parameters.h"
#include "engines/sembrel/engine/voice_state.h"
#include "platform/sapi/silence.h"
#include "platform/text/utf.h"
#include "platform/win/language_ids.h"
#include "platform/win/message_box.h"

namespace sembrel {
namespace {

constexpr int kBlockSamples = 2048;
constexpr int32_t kLetterBufferBytes = 1024;
// MBROLA takes a text whole or not at all, and one longer than its input
// queue never: a word's lines go to it in pieces of whole lines no longer
// than this, so a long number or word is spoken instead of left out.
constexpr size_t kLongestPiece = 1024;
// The longest phone a line gives MBROLA, as it is heard (after the time
// ratio): far below what MBROLA cuts short, even of a voice at 1,000 Hz.
constexpr double kLongestPhoneMs = 2500;
// The sample rates voices.ini may give a voice.
constexpr int32_t kLowestRate = 4000, kHighestRate = 96000;

} // namespace

MbrolaRoute::MbrolaRoute(VoiceState& voice, VoiceParameters& parameters, CSpeakEngine* engine)
    : voice_(voice), parameters_(parameters), engine_(engine), limiter_(voice.OutputRate()) {}

MbrolaRoute::~MbrolaRoute() {
    // The engine gave up the claim under the engine lock already; one still
    // held (a release that stopped early) is given up under it too, since
    // other voices may be speaking meanwhile.
    if (!mbrolaUser_) return;
    try {
        std::lock_guard engineLock(EngineLock());
        Release();
    } catch (...) {
        // Nothing may leave a destructor; the claim then stays.
    }
}

void MbrolaRoute::SetCallbacks(AudioCallback audio, EnglishCallback english) {
    audioCallback_ = audio;
    englishCallback_ = english;
}

void MbrolaRoute::CreateConverter() {
    // MBROLA's databases speak at 16 kHz; Start makes it again for another
    // rate (the rate is not read here: Open may be finding it out meanwhile).
    constexpr double kUsualRate = 16000;
    converter_ = voice_.environment.newConverter ? voice_.environment.newConverter(kUsualRate, voice_.OutputRate())
                                                 : nullptr;
    if (!converter_) MessageBoxW(nullptr, L"SRC error", nullptr, MB_OK | MB_ICONERROR);
}

std::string MbrolaRoute::Open(const std::wstring& mbrolaPath, const std::wstring& databasePath) {
    SharedState& shared = Shared();
    if (!shared.mbrolaLoaded) {
        if (!shared.mbrola.Load(mbrolaPath.c_str()))
            return "cannot load the MBROLA library " + kel::text::WideToUtf8(mbrolaPath);
        shared.mbrolaLoaded = true;
    }
    // A database that does not open would leave a voice that only seems to
    // have started.
    databasePath_ = kel::text::WideToUtf8(databasePath);
    ++shared.mbrolaUsers;
    mbrolaUser_ = true;
    if (!shared.mbrola.Init(databasePath_.c_str())) {
        shared.mbrolaVoice = 0;
        // The library's reason names the file itself when the file is the problem.
        const std::string why = shared.mbrola.LastError();
        if (why.rfind(databasePath_, 0) == 0) return "cannot open the MBROLA voice database " + why;
        return "cannot open the MBROLA voice database " + databasePath_ + (why.empty() ? "" : ": " + why);
    }
    shared.mbrolaVoice = voice_.id;
    voiceRate_ = shared.mbrola.GetFrequency();
    if (voiceRate_ <= 0) return "the MBROLA voice database reports no sample rate";
    const int32_t chosen = voice_.settings.voiceFreq;
    if (chosen >= kLowestRate && chosen <= kHighestRate)
        voiceRate_ = chosen;
    else if (chosen != 0)
        std::fprintf(
            stderr,
            "Sembrel: voices.ini voice_freq=%s is no sample rate (%d to %d Hz); the voice's own %d Hz is used.\n",
            kel::text::WideToUtf8(voice_.settings.voiceFreqText).c_str(), kLowestRate, kHighestRate, voiceRate_);
    return {};
}

bool MbrolaRoute::Start(const std::string& openError) {
    if (!openError.empty()) {
        voice_.Fail(openError);
        return false;
    }
    if (converter_ && converter_->InputRate() != voiceRate_)
        converter_ = voice_.environment.newConverter(voiceRate_, voice_.OutputRate());
    // Without a converter only audio already at the output rate can pass.
    if (!converter_ && (!voice_.format || static_cast<DWORD>(voiceRate_) != voice_.format->nSamplesPerSec)) {
        voice_.Fail("no sample-rate converter for a voice at " + std::to_string(voiceRate_) + " Hz");
        return false;
    }
    parameters_.UpdateVolume();
    parameters_.UpdateRate();
    parameters_.UpdatePitch();
    return true;
}

void MbrolaRoute::Release() noexcept {
    converter_.reset();
    // A voice that holds no claim touches nothing the other voices share.
    if (!mbrolaUser_) return;
    mbrolaUser_ = false;
    SharedState& shared = Shared();
    if (shared.mbrolaVoice == voice_.id) shared.mbrolaVoice = 0;
    if (--shared.mbrolaUsers == 0) {
        shared.mbrola.Close();
        shared.mbrolaVoice = 0;
    }
}

bool MbrolaRoute::SelectDatabase() {
    SharedState& shared = Shared();
    if (voice_.espeakMode || !shared.mbrolaLoaded || shared.mbrolaVoice == voice_.id) return true;
    // Opening the database forgets the ratios sent before, so all go again.
    if (!shared.mbrola.Init(databasePath_.c_str())) {
        shared.mbrolaVoice = 0;
        voice_.log.Write("The voice database " + databasePath_ + " does not open.\r\n");
        return false;
    }
    shared.mbrolaVoice = voice_.id;
    parameters_.SendAll();
    return true;
}

void MbrolaRoute::Reset() {
    voiceRate_ = 16000;
    events_.Clear();
    englishQueue_.clear();
    lineQueue_.clear();
    queuedMs_ = 0;
    runPlaced_ = false;
    bytesWritten_ = 0;
}

void MbrolaRoute::StartRequest() {
    bytesWritten_ = 0;
    events_.Clear();
    // Nothing the resampler held back from the last request may come out at
    // the start of this one, nor the limiter's hold on a peak.
    if (converter_) converter_->Reset();
    limiter_.Reset();
}

void MbrolaRoute::EndRequest() {
    if (converter_) converter_->Restart();
}

int64_t MbrolaRoute::BytesFor(double runMs) const {
    // As MBROLA times the run (durations times the time ratio, rounded at
    // the voice's rate), then as the resampler stretches it.
    const double voiceSamples = std::llround(runMs * parameters_.TimeRatio() * voiceRate_ / 1000.0);
    const int64_t outputFrames = voiceRate_ > 0 ? std::llround(voiceSamples * voice_.OutputRate() / voiceRate_) : 0;
    return outputFrames * static_cast<int64_t>(voice_.OutputChannels()) * 2;
}

void MbrolaRoute::AddEvent(int32_t kind, int32_t sourcePosition, int32_t length, const wchar_t* text) {
    events_.Add(kind, sourcePosition, length, text, queuedMs_);
}

int32_t MbrolaRoute::Speak(TextFragment* first, TextFragment* last) {
    std::lock_guard engineLock(EngineLock());
    voice_.stop = false;
    englishQueue_.clear();
    lineQueue_.clear();
    splitLines_.clear();
    queuedMs_ = 0;
    runPlaced_ = false;

    for (TextFragment* f = first; f && !voice_.stop; f = f->next) {
        PreparedFragment& fragment = Prepared(f);
        const SPVSTATE& state = fragment.state;
        switch (state.eAction) {
        case SPVA_Speak:
            for (WordNode* word = f->words; word && !voice_.stop; word = word->next) {
                if (word->languageId == kel::win::kLanguageEnglish) {
                    FlushAllLines();
                    englishQueue_.push_back(EnglishWordItem(*word, state));
                    continue;
                }
                if (!word->phones || !*word->phones) continue; // nothing to say for it
                if (!englishQueue_.empty()) HandEnglishQueue();
                // A ratio applies to the audio MBROLA makes after it: the
                // words before the change are spoken first.
                if (parameters_.ChangesWith(state)) FlushAllLines();
                parameters_.FollowFragment(state);
                if (!word->noEvent && !OnlyPauses(word->phones))
                    AddEvent(EventNode::kWordBoundary, word->sourceOffset, word->length, nullptr);
                QueueLines(word->phones);
                queuedMs_ += PhoneLinesDurationMs(word->phones);
            }
            break;
        case SPVA_Bookmark:
            fragment.done = true;
            if (englishQueue_.empty()) {
                AddEvent(EventNode::kBookmark, f->sourceOffset, f->length, f->text);
            } else {
                EnglishItem item;
                item.state = state;
                item.text = f->text;
                item.length = f->length;
                item.sourceOffset = f->sourceOffset;
                englishQueue_.push_back(item);
            }
            break;
        case SPVA_Silence:
            fragment.done = true;
            // What came before is heard before, then the silence as long as it asks.
            FlushAllLines();
            if (!voice_.stop) HandEnglishQueue();
            if (!voice_.stop) WriteSilence(kel::sapi::SilenceMs(state));
            break;
        case SPVA_SpellOut: {
            FlushAllLines(); // what came before is heard before
            char lines[kLetterBufferBytes] = {};
            voice_.dravik.VeskLetter(f->length > 0 ? static_cast<uint32_t>(f->text[0]) : 0, lines, sizeof lines);
            SynthesizeLine(lines);
            break;
        }
        default: break;
        }
        if (f == last) break;
    }

    FlushAllLines();
    if (!englishQueue_.empty()) {
        if (!voice_.stop) HandEnglishQueue();
        englishQueue_.clear();
    }
    if (!voice_.stop) SendPendingEvents();
    TextFragment* list = first;
    voice_.dravik.ClearWords(&list);
    events_.Clear();
    return voice_.stop ? 1 : 0;
}

void MbrolaRoute::QueueLines(const char* phones) {
    const double ratio = parameters_.TimeRatio() > 0 ? parameters_.TimeRatio() : 1.0;
    if (std::optional<std::string> split = SplitLongPhoneLines(phones, kLongestPhoneMs / ratio))
        phones = splitLines_.emplace_back(std::move(*split)).c_str();
    std::string_view rest(phones);
    while (rest.size() > kLongestPiece) {
        size_t cut = rest.rfind('\n', kLongestPiece - 1);
        if (cut == std::string_view::npos) cut = rest.find('\n', kLongestPiece); // one overlong line
        if (cut == std::string_view::npos) break;
        lineQueue_.push_back(rest.substr(0, cut + 1));
        rest.remove_prefix(cut + 1);
    }
    if (!rest.empty()) lineQueue_.push_back(rest);
}

bool MbrolaRoute::SpeakSilence(uint32_t ms) {
    std::lock_guard engineLock(EngineLock());
    FlushAllLines();
    if (!voice_.stop) WriteSilence(ms);
    return !voice_.stop;
}

void MbrolaRoute::FlushAllLines() {
    while (!lineQueue_.empty()) FlushMbrola();
    // The events at the run's end, where its audio really ended.
    if (!voice_.stop) SendPendingEvents();
    queuedMs_ = 0;
    runPlaced_ = false;
}

void MbrolaRoute::FlushMbrola() {
    if (lineQueue_.empty()) return;
    // Nothing can be heard without the callback, and nothing may wait for it.
    if (!audioCallback_ || voice_.stop || !Shared().mbrolaLoaded) {
        lineQueue_.clear();
        return;
    }
    if (!runPlaced_) {
        // The run's time ratio is final now: its events get their places.
        const int64_t base = bytesWritten_;
        events_.Place([this, base](double runMs) { return base + BytesFor(runMs); }, queuedMs_);
        runPlaced_ = true;
    }
    CxMbrola& mbrola = Shared().mbrola;
    size_t written = 0;
    std::string piece;
    for (; written < lineQueue_.size(); ++written) {
        const std::string_view lines = lineQueue_[written];
        // A whole word's text ends where its node's text does; a piece is copied to end there.
        const char* text = lines.data()[lines.size()] == '\0' ? lines.data() : piece.assign(lines).c_str();
        if (mbrola.WriteLine(text) == -1) break;
    }
    // What MBROLA took makes the run.
    StartRun({lineQueue_.begin(), lineQueue_.begin() + static_cast<std::ptrdiff_t>(written)});
    if (written == 0) {
        // MBROLA has read everything before and still has no room for this
        // text: it never will, so it is left out rather than tried for ever.
        voice_.log.Write("MBROLA cannot take a word's lines; the word is left out.\r\n");
        written = 1;
    }
    lineQueue_.erase(lineQueue_.begin(), lineQueue_.begin() + static_cast<std::ptrdiff_t>(written));
    mbrola.Flush();
    ReadMbrola();
}

int32_t MbrolaRoute::SynthesizeLine(const char* text) {
    if (!audioCallback_ || !text || !*text || !Shared().mbrolaLoaded) return voice_.stop ? 1 : 0;
    CxMbrola& mbrola = Shared().mbrola;
    const bool taken = mbrola.WriteLine(text) != -1;
    if (!taken) voice_.log.Write("MBROLA cannot take a letter's lines.\r\n");
    StartRun(taken ? std::vector<std::string_view> {text} : std::vector<std::string_view> {});
    mbrola.Flush();
    ReadMbrola();
    return voice_.stop ? 1 : 0;
}

void MbrolaRoute::ReadMbrola() {
    CxMbrola& mbrola = Shared().mbrola;
    short block[kBlockSamples];
    for (;;) {
        const int n = mbrola.Read(block, kBlockSamples);
        if (n < 0 && SpeakRestAgain()) continue;
        if (n <= 0) {
            // The run's end: what the converter holds back goes too.
            if (FinishRun() == 0) return;
            break;
        }
        // After a new MBROLA took over, what was heard of its first piece is left out.
        const auto heard = static_cast<uint32_t>(resume_.Heard(n));
        if (heard < static_cast<uint32_t>(n) && WriteAudio(block + heard, static_cast<uint32_t>(n) - heard) != 0) break;
    }
    // Asked to stop: what MBROLA still holds is read and dropped.
    voice_.stop = true;
    events_.Clear();
    mbrola.Reset();
    while (mbrola.Read(block, kBlockSamples) > 0) {}
}

void MbrolaRoute::HandEnglishQueue() {
    if (englishQueue_.empty()) return;
    for (size_t i = 0; i < englishQueue_.size(); ++i)
        englishQueue_[i].next = i + 1 < englishQueue_.size() ? &englishQueue_[i + 1] : nullptr;
    voice_.englishBytes = 0;
    if (englishCallback_) englishCallback_(&englishQueue_.front(), engine_);
    // The English audio went to the site directly: later events count it.
    bytesWritten_ += voice_.englishBytes;
    // An abort that ended the English run ends the sentence and the request.
    if (voice_.AbortRequested()) voice_.stop = true;
    // The English synthesizer reports no bookmarks; they reach the client at
    // the place the English run ends.
    for (const EnglishItem& item : englishQueue_)
        if (item.state.eAction == SPVA_Bookmark)
            events_.Add(EventNode::kBookmark, item.sourceOffset, item.length, item.text, queuedMs_);
    englishQueue_.clear();
}

bool MbrolaRoute::SendBookmark(int32_t sourceOffset, int32_t length, const wchar_t* text) {
    events_.Clear();
    events_.Add(EventNode::kBookmark, sourceOffset, length, text, 0);
    SendPendingEvents();
    return !voice_.stop;
}

void MbrolaRoute::SendPendingEvents() {
    if (events_.Empty() || !audioCallback_) return;
    const int64_t base = bytesWritten_;
    events_.Place([base](double) { return base; });
    if (audioCallback_(nullptr, 0, events_.First(), owner_) != 0) voice_.stop = true;
    events_.Clear();
}

} // namespace sembrel
