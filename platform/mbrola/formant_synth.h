#pragma once
// The stand-in's synthesizer: a glottal pulse train at the interpolated pitch
// and a noise source, shaped by three formant resonators that move from the
// previous phone's targets to the current ones, a noise band for fricatives,
// closure and burst for stops. Pauses and glottal stops are exact zeros, with
// short fades at their edges. A run is rendered one phone at a time, so a
// stop in the middle costs only the phone in progress.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/mbrola/resonator.h"
#include "platform/mbrola/voice_database.h"

namespace kel::mbrola {

struct RunPhone {
    const PhoneSpec* spec = nullptr; // null: a phone the database lacks, rendered as silence
    int64_t start = 0;               // sample positions within the run
    int64_t end = 0;
};

class FormantSynth {
public:
    FormantSynth(const VoiceDatabase& db, int rate);

    // pitch: (sample position, Hz) in time order; none means the voice's pitch.
    void StartRun(std::vector<RunPhone> phones, std::vector<std::pair<double, double>> pitch, double defaultPitch);
    bool HasPhones() const { return next_ < phones_.size(); }
    // Appends the next phone's samples (full scale is 1.0).
    void RenderNext(std::vector<float>& out);
    void Clear();

private:
    struct Levels {
        double voice = 0; // multiplies the glottal source
        double noise = 0; // multiplies the noise band of the phone
        double aspiration = 0;
        double burst = 0;
    };

    double PitchAt(double sample);
    double Glottal(double f0);
    double Noise();
    void Calibrate(const VoiceDatabase& db);
    Levels LevelsFor(const PhoneSpec& spec, int64_t i, int64_t n) const;
    void TuneFormants(const std::array<double, 3>& f, const std::array<double, 3>& bw);

    int rate_;
    std::map<const PhoneSpec*, double> voiceNorm_, noiseNorm_, aspirationNorm_, burstNorm_;

    std::vector<RunPhone> phones_;
    size_t next_ = 0;
    std::vector<std::pair<double, double>> pitch_;
    size_t pitchAt_ = 0;
    double defaultPitch_ = 110;

    std::array<Resonator, 3> formants_;
    Resonator noiseBand_, burstBand_;
    std::array<double, 3> current_ {};
    bool hasCurrent_ = false;
    Levels levels_;
    double phase_ = 0;
    double lastGlottal_ = 0;
    uint32_t seed_ = 0x9E3779B9u;
};

} // namespace kel::mbrola
