// The MBROLA route: the word nodes of one analysed sentence become phoneme
// lines for MBROLA (Persian words), items for the English synthesizer
// (English words) and events (word boundaries, bookmarks); MBROLA's audio
// is read in blocks and handed on with the events.
#include <cmath>

#include "engines/sembrel/engine/engine_lock.h"
#include "engines/sembrel/engine/phone_line_duration.h"
#include "engines/sembrel/engine/prepared_fragment.h"
#include "engines/sembrel/engine/shared_state.h"
#include "engines/sembrel/engine/speak_engine.h"

using sembrel::Shared;

namespace {

constexpr uint16_t kEnglish = 1033;
constexpr int kBlockSamples = 2048;
constexpr int32_t kLetterBufferBytes = 1024;

} // namespace

uint32_t CSpeakEngine::OutputRate() const { return format_ ? format_->nSamplesPerSec : 22050; }
uint32_t CSpeakEngine::OutputChannels() const { return format_ && format_->nChannels ? format_->nChannels : 1; }

int64_t CSpeakEngine::BytesFor(double runMs) const {
    // As MBROLA times the run (durations times the time ratio, rounded at
    // the voice's rate), then as the resampler stretches it.
    const double voiceSamples = std::llround(runMs * timeRatio_ * voiceRate_ / 1000.0);
    const int64_t outputFrames = voiceRate_ > 0 ? std::llround(voiceSamples * OutputRate() / voiceRate_) : 0;
    return outputFrames * static_cast<int64_t>(OutputChannels()) * 2;
}

void CSpeakEngine::AddEvent(int32_t kind, int32_t sourcePosition, int32_t length, const wchar_t* text) {
    events_.Add(kind, sourcePosition, length, text, queuedMs_);
}

int32_t CSpeakEngine::SpeakWithMbrola(TextFragment* first, TextFragment* last) {
    std::lock_guard engineLock(sembrel::EngineLock());
    stop_ = false;
    englishQueue_.clear();
    lineQueue_.clear();
    queuedMs_ = 0;
    runPlaced_ = false;

    for (TextFragment* f = first; f && !stop_; f = f->next) {
        sembrel::PreparedFragment& fragment = sembrel::Prepared(f);
        const SPVSTATE& state = fragment.state;
        switch (state.eAction) {
        case SPVA_Speak:
            for (WordNode* word = f->words; word && !stop_; word = word->next) {
                if (word->languageId == kEnglish) {
                    FlushAllLines();
                    EnglishItem item;
                    item.state = state;
                    item.text = word->text;
                    item.length = word->length;
                    item.sourceOffset = word->sourceOffset;
                    englishQueue_.push_back(item);
                    continue;
                }
                if (!word->phones || !*word->phones) continue; // nothing to say for it
                if (!englishQueue_.empty()) HandEnglishQueue();
                if (state.Volume != fragmentVolume_) {
                    fragmentVolume_ = state.Volume;
                    SetVolume();
                }
                if (state.RateAdj != rateAdjustment_) {
                    rateAdjustment_ = state.RateAdj;
                    SetRate();
                }
                if (state.PitchAdj.MiddleAdj != pitchAdjustment_) {
                    pitchAdjustment_ = state.PitchAdj.MiddleAdj;
                    SetPitch();
                }
                if (!word->noEvent) AddEvent(EventNode::kWordBoundary, word->sourceOffset, word->length, nullptr);
                lineQueue_.push_back(word->phones);
                queuedMs_ += sembrel::PhoneLinesDurationMs(word->phones);
            }
            break;
        case SPVA_Bookmark:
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
        case SPVA_SpellOut: {
            FlushAllLines(); // what came before is heard before
            char lines[kLetterBufferBytes] = {};
            dravik_.VeskLetter(f->length > 0 ? static_cast<uint32_t>(f->text[0]) : 0, lines, sizeof lines);
            SynthesizeLine(lines);
            break;
        }
        default:
            break;
        }
        if (f == last) break;
    }

    FlushAllLines();
    if (!englishQueue_.empty()) {
        if (!stop_) HandEnglishQueue();
        englishQueue_.clear();
    }
    if (!stop_) SendPendingEvents();
    TextFragment* list = first;
    dravik_.ClearWords(&list);
    events_.Clear();
    return stop_ ? 1 : 0;
}

void CSpeakEngine::FlushAllLines() {
    while (!lineQueue_.empty()) FlushMbrola();
    queuedMs_ = 0;
    runPlaced_ = false;
}

void CSpeakEngine::FlushMbrola() {
    if (lineQueue_.empty()) return;
    // Nothing can be heard without the callback, and nothing may wait for it.
    if (!audioCallback_ || stop_ || !Shared().mbrolaLoaded) {
        lineQueue_.clear();
        return;
    }
    if (!runPlaced_) {
        // The run's time ratio is final now: its events get their places.
        const int64_t base = bytesWritten_;
        events_.Place([this, base](double runMs) { return base + BytesFor(runMs); });
        runPlaced_ = true;
    }
    CxMbrola& mbrola = Shared().mbrola;
    size_t written = 0;
    while (written < lineQueue_.size() && mbrola.WriteLine(lineQueue_[written]) != -1) ++written;
    if (written == 0) {
        // MBROLA has read everything before and still has no room for this
        // text: it never will, so it is left out rather than tried for ever.
        log_.Write("MBROLA cannot take a word's lines; the word is left out.\r\n");
        written = 1;
    }
    lineQueue_.erase(lineQueue_.begin(), lineQueue_.begin() + static_cast<std::ptrdiff_t>(written));
    mbrola.Flush();
    ReadMbrola();
}

int32_t CSpeakEngine::SynthesizeLine(const char* text) {
    if (!audioCallback_ || !text || !*text || !Shared().mbrolaLoaded) return stop_ ? 1 : 0;
    CxMbrola& mbrola = Shared().mbrola;
    if (mbrola.WriteLine(text) == -1) log_.Write("MBROLA cannot take a letter's lines.\r\n");
    mbrola.Flush();
    ReadMbrola();
    return stop_ ? 1 : 0;
}

void CSpeakEngine::ReadMbrola() {
    CxMbrola& mbrola = Shared().mbrola;
    short block[kBlockSamples];
    for (;;) {
        const int n = mbrola.Read(block, kBlockSamples);
        if (n <= 0) return;
        if (WriteAudio(block, static_cast<uint32_t>(n)) != 0) break;
    }
    // Asked to stop: what MBROLA still holds is read and dropped.
    stop_ = true;
    events_.Clear();
    mbrola.Reset();
    while (mbrola.Read(block, kBlockSamples) > 0) {
    }
}

void CSpeakEngine::HandEnglishQueue() {
    if (englishQueue_.empty()) return;
    for (size_t i = 0; i < englishQueue_.size(); ++i)
        englishQueue_[i].next = i + 1 < englishQueue_.size() ? &englishQueue_[i + 1] : nullptr;
    if (englishCallback_) englishCallback_(&englishQueue_.front(), this);
    // The English synthesizer reports no bookmarks; they reach the client at
    // the place the English run ends.
    for (const EnglishItem& item : englishQueue_)
        if (item.state.eAction == SPVA_Bookmark)
            events_.Add(EventNode::kBookmark, item.sourceOffset, item.length, item.text, queuedMs_);
    englishQueue_.clear();
}

void CSpeakEngine::SendPendingEvents() {
    if (events_.Empty() || !audioCallback_) return;
    const int64_t base = bytesWritten_;
    events_.Place([base](double) { return base; });
    if (audioCallback_(nullptr, 0, events_.First(), owner_) != 0) stop_ = true;
    events_.Clear();
}
