#include "platform/audio/resampler.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <soxr.h>

namespace kel::audio {
namespace {

constexpr size_t kChunk = 4096;
// A period longer than this many input samples is not waited for.
constexpr uint64_t kLongestPeriod = 8192;
// Silence is given in blocks of at least this many samples.
constexpr size_t kSilenceBlock = 256;

bool Whole(double rate) { return rate == std::floor(rate) && rate < 1e9; }

// libsoxr's high-quality converter between the rates, with the band of
// bandRate when that is below both; null, with the reason, when it cannot be made.
soxr_t NewConverter(double inputRate, double outputRate, double bandRate, std::string* error) {
    const soxr_io_spec_t io = soxr_io_spec(SOXR_INT16_I, SOXR_FLOAT32_I);
    soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    // The band is given against the lower rate's half: the converter's own
    // share of it passes as a conversion to bandRate would pass it, and from
    // bandRate's half on nothing does.
    if (bandRate > 0) {
        quality.stopband_begin = bandRate / std::min(inputRate, outputRate);
        quality.passband_end *= quality.stopband_begin;
    }
    // One thread: the converter runs on the speaking thread, block by block.
    const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
    soxr_error_t failure = nullptr;
    soxr_t converter = soxr_create(inputRate, outputRate, 1, &failure, &io, &quality, &runtime);
    if (!converter || failure) {
        if (error) *error = failure ? failure : "the converter could not be made";
        if (converter) soxr_delete(converter);
        return nullptr;
    }
    return converter;
}

} // namespace

std::unique_ptr<Resampler> Resampler::Make(double inputRate, double outputRate, std::string* error, double bandRate) {
    if (!(inputRate > 0) || !(outputRate > 0) || !std::isfinite(inputRate) || !std::isfinite(outputRate)) {
        if (error) *error = "unusable sample rates";
        return nullptr;
    }
    if (!(bandRate > 0 && bandRate < std::min(inputRate, outputRate))) bandRate = 0;
    soxr_t converter = NewConverter(inputRate, outputRate, bandRate, error);
    if (!converter) return nullptr;
    return std::unique_ptr<Resampler>(new Resampler(inputRate, outputRate, bandRate, converter));
}

Resampler::Resampler(double inputRate, double outputRate, double bandRate, soxr* converter)
    : inputRate_(inputRate), outputRate_(outputRate), bandRate_(bandRate), converter_(converter) {
    if (Whole(inputRate) && Whole(outputRate)) {
        const auto in = static_cast<uint64_t>(inputRate), out = static_cast<uint64_t>(outputRate);
        const uint64_t common = std::gcd(in, out);
        if (in / common <= kLongestPeriod) {
            periodIn_ = in / common;
            periodOut_ = out / common;
            const size_t periods = (kSilenceBlock + periodIn_ - 1) / periodIn_;
            silence_.assign(periods * periodIn_, 0);
        }
    }
    Prime();
}

void Resampler::Prime() {
    // A new converter takes its first sample for what came before it; a
    // block of silence first makes it start as every later run does.
    if (periodIn_ == 0) return;
    drop_ = silence_.size() * periodOut_ / periodIn_;
    runIn_ = runOut_ = 0;
    if (!Convert(silence_.data(), silence_.size(), scratch_)) {
        soxr_clear(converter_);
        drop_ = 0;
    }
    runOut_ = 0;
    scratch_.clear();
}

Resampler::~Resampler() { soxr_delete(converter_); }

bool Resampler::Convert(const int16_t* input, size_t count, std::vector<float>& out) {
    while (count > 0) {
        // Room for what this input gives, and a little more for what was held back.
        const size_t room = static_cast<size_t>(std::ceil(count * outputRate_ / inputRate_)) + kChunk;
        if (made_.size() < room) made_.resize(room);
        size_t used = 0, made = 0;
        if (soxr_process(converter_, input, count, &used, made_.data(), room, &made) != nullptr) return false;
        const size_t dropped = static_cast<size_t>(std::min<uint64_t>(drop_, made));
        drop_ -= dropped;
        out.insert(out.end(), made_.begin() + static_cast<std::ptrdiff_t>(dropped),
                   made_.begin() + static_cast<std::ptrdiff_t>(made));
        runOut_ += made - dropped;
        if (used == 0 && made == 0) return false; // it takes nothing: give up rather than spin
        input += used;
        count -= used;
    }
    return true;
}

bool Resampler::Process(const int16_t* input, size_t count, std::vector<float>& out) {
    if (count > 0) fresh_ = false;
    runIn_ += count;
    if (Convert(input, count, out)) return true;
    EndRunAfresh(nullptr);
    return false;
}

bool Resampler::EndRun(std::vector<float>* out) {
    if (periodIn_ == 0) return EndRunAfresh(out);
    if (runIn_ == 0) return true;
    // The run's length at the new rate, rounded to the nearest sample.
    const uint64_t length = (runIn_ * periodOut_ * 2 + periodIn_) / (2 * periodIn_);
    const uint64_t handed = runOut_;
    scratch_.clear();
    uint64_t given = runIn_;
    // Silence until the run's last samples are out and the input ends on a
    // whole period, then one block more: nothing of the run is left in the
    // filter when the next one comes.
    bool ok = true;
    while (ok && (runOut_ < length || given % periodIn_ != 0)) {
        const size_t n = given % periodIn_ != 0 ? static_cast<size_t>(periodIn_ - given % periodIn_) : silence_.size();
        ok = Convert(silence_.data(), n, scratch_);
        given += n;
    }
    if (ok) ok = Convert(silence_.data(), silence_.size(), scratch_);
    if (!ok) {
        EndRunAfresh(nullptr);
        return false;
    }
    given += silence_.size();
    if (out && length > handed) {
        const auto n = static_cast<std::ptrdiff_t>(std::min<uint64_t>(length - handed, scratch_.size()));
        out->insert(out->end(), scratch_.begin(), scratch_.begin() + n);
    }
    // What the silence still makes is dropped as it comes.
    drop_ += given * periodOut_ / periodIn_ - runOut_;
    runIn_ = runOut_ = 0;
    scratch_.clear();
    return true;
}

bool Resampler::EndRunAfresh(std::vector<float>* out) {
    bool ok = true;
    while (out) {
        const size_t at = out->size();
        out->resize(at + kChunk);
        size_t made = 0;
        if (soxr_process(converter_, nullptr, 0, nullptr, out->data() + at, kChunk, &made) != nullptr) ok = false;
        out->resize(at + made);
        if (!ok || made == 0) break;
    }
    soxr_clear(converter_);
    runIn_ = runOut_ = drop_ = 0;
    Prime();
    return ok;
}

bool Resampler::Drain(std::vector<float>& out) { return EndRun(&out); }

void Resampler::Reset() {
    if (runIn_ != 0) EndRun(nullptr);
}

void Resampler::Restart() {
    if (fresh_) return;
    EndRunAfresh(nullptr);
    fresh_ = true;
}

} // namespace kel::audio
