#pragma once
// Mono 16-bit audio from one sample rate to another, block by block, with
// libsoxr's high-quality converter: images of the input's band stay about
// 80 dB below the signal, at the cost of a linear converter. The converter
// keeps its state from block to block; Drain ends a run of audio.
//
// A run is ended by silence rather than by starting the converter afresh
// (which designs its filters again, a quarter of a millisecond each time):
// the converter is given zeros until the run's last samples are out and the
// next run starts on a whole period of the two rates, and what those zeros
// make is dropped. The next run then comes out as from a converter that has
// only ever heard silence, which is also how a new one starts.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct soxr;

namespace kel::audio {

class Resampler {
public:
    // Null, with the reason in error, when the rates are unusable or the
    // converter cannot be made. With bandRate, the audio keeps only the band
    // it would keep were it converted to that rate on its way (below both
    // rates): one conversion that sounds as two did.
    static std::unique_ptr<Resampler> Make(double inputRate, double outputRate, std::string* error = nullptr,
                                           double bandRate = 0);
    ~Resampler();
    Resampler(const Resampler&) = delete;
    Resampler& operator=(const Resampler&) = delete;

    double InputRate() const { return inputRate_; }
    double OutputRate() const { return outputRate_; }
    double BandRate() const { return bandRate_; }

    // Appends the converted samples of input to out, full scale 1.0. The
    // converter holds back the last few milliseconds until more input or
    // Drain comes. False when the converter failed.
    bool Process(const int16_t* input, size_t count, std::vector<float>& out);
    // Appends what the converter still holds of the run, so that the run
    // comes out whole (its length at the new rate, rounded), and starts afresh.
    bool Drain(std::vector<float>& out);
    // Forgets what it holds of the run.
    void Reset();
    // Starts again as a new converter would: what comes next is the same,
    // sample for sample, as from a new one, which a run ended in silence is
    // only within the converter's rounding. Nothing to do for a converter
    // that has had no audio since it was made or restarted.
    void Restart();

private:
    Resampler(double inputRate, double outputRate, double bandRate, soxr* converter);
    // Gives a fresh converter its block of silence.
    void Prime();
    // soxr_process on input (null: the end of the input), the output to drop
    // taken off first; appends to out.
    bool Convert(const int16_t* input, size_t count, std::vector<float>& out);
    // Ends the run with silence; what belongs to the run goes to out unless it is null.
    bool EndRun(std::vector<float>* out);
    // Without a whole period of the rates short enough to wait for: the
    // converter's own end of input, then a fresh start.
    bool EndRunAfresh(std::vector<float>* out);

    double inputRate_;
    double outputRate_;
    double bandRate_;
    soxr* converter_;
    // periodIn input samples make exactly periodOut output samples; 0 when
    // the rates have no such period.
    uint64_t periodIn_ = 0;
    uint64_t periodOut_ = 0;
    uint64_t runIn_ = 0;  // input samples of the run so far
    uint64_t runOut_ = 0; // output samples of the run so far
    uint64_t drop_ = 0;   // output of the silence after the last run not made yet
    bool fresh_ = true;   // no audio since it was made or restarted
    std::vector<int16_t> silence_;
    std::vector<float> scratch_; // a run's end
    std::vector<float> made_;    // what one call of the converter makes
};

} // namespace kel::audio
