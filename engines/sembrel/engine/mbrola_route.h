#pragma once
// The MBROLA route of a diphone voice: the word nodes of one analysed sentence
// become phoneme lines for MBROLA (Persian words), items for the English
// synthesizer (English words) and events (word boundaries, bookmarks);
// MBROLA's audio is read in blocks, resampled to the output rate, brought to
// the voice's volume without clipping and handed on with the events. It owns
// the voice's database, the sample-rate converter and everything a request
// has queued.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dravik/dravik.h"
#include "engines/sembrel/eloquence/english_item.h"
#include "engines/sembrel/engine/event_node.h"
#include "engines/sembrel/engine/event_queue.h"
#include "engines/sembrel/engine/mbrola_resume.h"
#include "platform/audio/peak_limiter.h"
#include "platform/audio/resampler.h"

class CSpeakEngine;

// The English words of a sentence.
using EnglishCallback = int32_t (*)(EnglishItem* first, CSpeakEngine* engine);

namespace sembrel {

class VoiceParameters;
class VoiceState;

class MbrolaRoute {
public:
    // engine is what the English callback is given.
    MbrolaRoute(VoiceState& voice, VoiceParameters& parameters, CSpeakEngine* engine);
    ~MbrolaRoute();
    MbrolaRoute(const MbrolaRoute&) = delete;
    MbrolaRoute& operator=(const MbrolaRoute&) = delete;

    void SetCallbacks(AudioCallback audio, EnglishCallback english);
    // The audio callback's context (the voice object).
    void SetOwner(void* owner) { owner_ = owner; }

    // The start: a sample-rate converter (a voice may go on without one)...
    void CreateConverter();
    // ...then MBROLA, loaded once per process, with this voice's database
    // open, its program started and its sample rate known. Empty, or why the
    // voice cannot speak. It takes no lock and says nothing to the voice, so
    // it may run beside the rest of the start while the starting thread
    // holds the engine lock.
    std::string Open(const std::wstring& mbrolaPath, const std::wstring& databasePath);
    // ...and the voice's ratios sent once Open has ended: false, with the
    // reason in the debug log (openError, when not empty, first), when the
    // voice cannot speak.
    bool Start(const std::string& openError);
    // Gives up the converter and the claim on MBROLA, under the engine lock
    // when it holds one. MBROLA stays loaded; the last voice to go closes
    // its database, which ends its program.
    void Release() noexcept;
    // Opens this voice's database again when another voice of the process
    // used MBROLA since; false when it no longer opens.
    bool SelectDatabase();

    // Back to the state of a voice not started yet.
    void Reset();
    // Each request's audio and events start afresh.
    void StartRequest();
    // After a request: the converter starts the next one as a new one would,
    // so the same text always gives the same samples.
    void EndRequest();
    // Speaks one analysed sentence (last null: to the end of the list);
    // 1 when it stopped.
    int32_t Speak(TextFragment* first, TextFragment* last);
    void ClearEvents() { events_.Clear(); }
    // A bookmark at the end of the audio spoken so far; false when the
    // request was aborted. text is closed by a null character.
    bool SendBookmark(int32_t sourceOffset, int32_t length, const wchar_t* text);
    // Silence after the audio spoken so far; false when the request was aborted.
    bool SpeakSilence(uint32_t ms);

    int32_t VoiceRate() const { return voiceRate_; }

private:
    // Writes out the queued lines (as many as MBROLA takes), and reads and
    // hands on the audio.
    void FlushMbrola();
    void FlushAllLines();
    // Queues a word's lines, a long text in pieces of whole lines.
    void QueueLines(const char* phones);
    // Speaks one text of lines directly; 1 when stopped.
    int32_t SynthesizeLine(const char* text);
    // Reads MBROLA's output in blocks and hands it on until there is none or
    // the callback asks to stop.
    void ReadMbrola();
    // After MBROLA failed in the middle of a run: true when a new MBROLA has
    // the rest of the run to speak (mbrola_restart.cpp).
    bool SpeakRestAgain();
    // The run of pieces just written out, for SpeakRestAgain.
    void StartRun(std::vector<std::string_view> pieces);
    // One block of MBROLA samples to the audio callback, resampled to the
    // output rate; 1 when the callback asked to stop (audio_output.cpp).
    int32_t WriteAudio(const int16_t* samples, uint32_t count);
    // The end of a run of MBROLA's audio: what the converter holds back goes
    // too; 1 when the callback asked to stop.
    int32_t FinishRun();
    // The converted samples at the voice's volume to the audio callback.
    int32_t HandOn(std::vector<float>& converted);
    // Zeros for ms at the output rate straight to the audio callback (not
    // through MBROLA, which would round the pause to its frames); sets the
    // stop flag when the callback asks to stop (audio_output.cpp).
    void WriteSilence(uint32_t ms);
    void AddEvent(int32_t kind, int32_t sourcePosition, int32_t length, const wchar_t* text);
    void HandEnglishQueue();
    // Sends the events still waiting (with no audio) at the current offset.
    void SendPendingEvents();
    int64_t BytesFor(double runMs) const;

    VoiceState& voice_;
    VoiceParameters& parameters_;
    CSpeakEngine* engine_;
    void* owner_ = nullptr;
    AudioCallback audioCallback_ = nullptr;
    EnglishCallback englishCallback_ = nullptr;
    std::unique_ptr<kel::audio::Resampler> converter_;
    kel::audio::PeakLimiter limiter_;
    int32_t voiceRate_ = 16000;
    std::string databasePath_; // the MBROLA database this voice speaks with
    bool mbrolaUser_ = false;  // counted among the process's MBROLA voices

    EventQueue events_;
    std::deque<EnglishItem> englishQueue_;
    // Phone lines not yet written: whole words' texts, or pieces of a long
    // one, all owned by the word nodes.
    std::vector<std::string_view> lineQueue_;
    std::deque<std::string> splitLines_; // this sentence's words whose overlong phones were split
    MbrolaResume resume_;                // where the run MBROLA speaks stands
    double queuedMs_ = 0;                // lines of the current run, at the normal rate
    bool runPlaced_ = false;             // the current run's events have their offsets
    int64_t bytesWritten_ = 0;           // handed to the audio callback in this request
    std::vector<float> converted_;
    std::vector<int16_t> sampleOut_;
};

} // namespace sembrel
