#pragma once
// Mono 16-bit audio from one sample rate to another, block by block, with
// libsoxr's high-quality converter: images of the input's band stay about
// 80 dB below the signal, at the cost of a linear converter. The converter
// keeps its state from block to block; Drain ends a run of audio.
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
    // converter cannot be made.
    static std::unique_ptr<Resampler> Make(double inputRate, double outputRate, std::string* error = nullptr);
    ~Resampler();
    Resampler(const Resampler&) = delete;
    Resampler& operator=(const Resampler&) = delete;

    double InputRate() const { return inputRate_; }
    double OutputRate() const { return outputRate_; }

    // Appends the converted samples of input to out, full scale 1.0. The
    // converter holds back the last few milliseconds until more input or
    // Drain comes. False when the converter failed.
    bool Process(const int16_t* input, size_t count, std::vector<float>& out);
    // Appends what the converter still holds and starts afresh.
    bool Drain(std::vector<float>& out);
    // Forgets what it holds.
    void Reset();

private:
    Resampler(double inputRate, double outputRate, soxr* converter)
        : inputRate_(inputRate), outputRate_(outputRate), converter_(converter) {}

    double inputRate_;
    double outputRate_;
    soxr* converter_;
};

} // namespace kel::audio
