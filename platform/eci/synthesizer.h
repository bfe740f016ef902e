#pragma once
// A synthesizer behind an ECI instance: flite for English, eSpeak for the
// other dialects. It speaks one run of text with one set of voice settings.
#include <functional>
#include <string>
#include <vector>

namespace kel::eci {

struct SpokenText {
    std::string latin1; // one byte a character
    int pitchBaseline = 65;
    int speed = 50;
    int volume = 100;
    int gender = 0; // 1 a female voice
    // Whether this text starts and ends a run of speech (a run spoken in
    // pieces has its inner edges in the middle).
    bool opensRun = true;
    bool closesRun = true;
};

// The active level of speech, in dB against full scale, that every
// synthesizer is brought to at full volume.
constexpr double kSpeechLevelDb = -18.0;

// Receives audio at the synthesizer's own rate; false stops the synthesis.
using AudioSink = std::function<bool(const short* samples, int count)>;

enum class SpeakOutcome { Done, Stopped, Failed };

class Synthesizer {
public:
    virtual ~Synthesizer() = default;
    virtual int SampleRate() const = 0;
    // The gain on its samples that brings its speech to kSpeechLevelDb.
    virtual double LevelGain() const { return 1.0; }
    // Its audio is heard in the band of this rate whatever rate the instance
    // gives it at; 0 for its whole band.
    virtual int BandRate() const { return 0; }
    // What Speak will do, for the call log.
    virtual std::string Describe(const SpokenText& text) const = 0;
    // The pieces a run is spoken in, one Speak call each.
    virtual std::vector<std::string> Utterances(const std::string& latin1) const { return {latin1}; }
    virtual SpeakOutcome Speak(const SpokenText& text, const AudioSink& sink, std::string& error) = 0;
};

// Latin-1 text with control characters made blanks, as UTF-8 or wide text.
std::string Latin1ToUtf8(const std::string& latin1);
std::wstring Latin1ToWide(const std::string& latin1);

} // namespace kel::eci
