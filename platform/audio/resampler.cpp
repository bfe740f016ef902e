#include "platform/audio/resampler.h"

#include <cmath>

#include <soxr.h>

namespace kel::audio {
namespace {

constexpr size_t kChunk = 4096;

} // namespace

std::unique_ptr<Resampler> Resampler::Make(double inputRate, double outputRate, std::string* error) {
    if (!(inputRate > 0) || !(outputRate > 0) || !std::isfinite(inputRate) || !std::isfinite(outputRate)) {
        if (error) *error = "unusable sample rates";
        return nullptr;
    }
    const soxr_io_spec_t io = soxr_io_spec(SOXR_INT16_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    // One thread: the converter runs on the speaking thread, block by block.
    const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
    soxr_error_t failure = nullptr;
    soxr_t converter = soxr_create(inputRate, outputRate, 1, &failure, &io, &quality, &runtime);
    if (!converter || failure) {
        if (error) *error = failure ? failure : "the converter could not be made";
        if (converter) soxr_delete(converter);
        return nullptr;
    }
    return std::unique_ptr<Resampler>(new Resampler(inputRate, outputRate, converter));
}

Resampler::~Resampler() { soxr_delete(converter_); }

bool Resampler::Process(const int16_t* input, size_t count, std::vector<float>& out) {
    while (count > 0) {
        const size_t at = out.size();
        // Room for what this input gives, and a little more for what was held back.
        const size_t room = static_cast<size_t>(std::ceil(count * outputRate_ / inputRate_)) + kChunk;
        out.resize(at + room);
        size_t used = 0, made = 0;
        if (soxr_process(converter_, input, count, &used, out.data() + at, room, &made) != nullptr) {
            out.resize(at);
            return false;
        }
        out.resize(at + made);
        if (used == 0 && made == 0) return false; // it takes nothing: give up rather than spin
        input += used;
        count -= used;
    }
    return true;
}

bool Resampler::Drain(std::vector<float>& out) {
    bool ok = true;
    for (;;) {
        const size_t at = out.size();
        out.resize(at + kChunk);
        size_t made = 0;
        if (soxr_process(converter_, nullptr, 0, nullptr, out.data() + at, kChunk, &made) != nullptr) ok = false;
        out.resize(at + made);
        if (!ok || made == 0) break;
    }
    Reset();
    return ok;
}

void Resampler::Reset() { soxr_clear(converter_); }

} // namespace kel::audio
