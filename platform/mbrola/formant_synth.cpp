#include "platform/mbrola/formant_synth.h"

#include <algorithm>
#include <cmath>

namespace kel::mbrola {
namespace {

constexpr double kVoicePeak = 0.3;   // peak of a steady vowel at voice=1
constexpr double kNoiseRms = 0.08;   // RMS of a noise source at noise=1
constexpr double kTransitionMs = 20; // formant glide at the start of a phone
constexpr double kFadeMs = 5;        // fade at the edges of silence
constexpr double kBurstMs = 12;
constexpr double kLevelMs = 2; // how fast source levels follow their targets
constexpr int kTuneEvery = 8;  // samples between resonator retunings

// Rosenberg glottal flow over one period (phase 0..1): opening, closing, closed.
double RosenbergFlow(double phase) {
    constexpr double kOpen = 0.4, kClose = 0.16;
    if (phase < kOpen) return 0.5 * (1 - std::cos(M_PI * phase / kOpen));
    if (phase < kOpen + kClose) return std::cos(M_PI * (phase - kOpen) / (2 * kClose));
    return 0;
}

uint32_t Xorshift(uint32_t& s) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
}

} // namespace

FormantSynth::FormantSynth(const VoiceDatabase& db, int rate) : rate_(rate), defaultPitch_(db.Pitch()) {
    Calibrate(db);
}

double FormantSynth::Noise() { return Xorshift(seed_) / 2147483648.0 - 1.0; }

double FormantSynth::Glottal(double f0) {
    double step = f0 / rate_;
    phase_ += step;
    if (phase_ >= 1) phase_ -= 1;
    double flow = RosenbergFlow(phase_);
    // The flow's derivative (the source as radiated), scaled so each pulse
    // has the same shape whatever the pitch.
    double out = (flow - lastGlottal_) / step;
    lastGlottal_ = flow;
    return out;
}

void FormantSynth::Calibrate(const VoiceDatabase& db) {
    const int settle = rate_ / 10, measure = rate_ / 5;
    for (const std::string& symbol : db.Symbols()) {
        const PhoneSpec* spec = db.Find(symbol);
        std::array<Resonator, 3> chain;
        for (int k = 0; k < 3; ++k) chain[k].Tune(spec->formants[k], spec->bandwidths[k], rate_);
        phase_ = lastGlottal_ = 0;
        double peak = 0;
        for (int i = 0; i < settle + measure; ++i) {
            double y = Glottal(db.Pitch());
            for (auto& r : chain) y = r.Step(y);
            if (i >= settle) peak = std::max(peak, std::fabs(y));
        }
        voiceNorm_[spec] = peak > 0 ? kVoicePeak / peak : 0;

        auto noiseRms = [&](auto&& filter) {
            double sum = 0;
            for (int i = 0; i < settle + measure; ++i) {
                double y = filter(Noise());
                if (i >= settle) sum += y * y;
            }
            double rms = std::sqrt(sum / measure);
            return rms > 0 ? kNoiseRms / rms : 0;
        };
        for (auto& r : chain) r.Clear();
        aspirationNorm_[spec] = noiseRms([&](double x) {
            for (auto& r : chain) x = r.Step(x);
            return x;
        });
        Resonator band;
        band.Tune(std::max(spec->noiseF, 100.0), spec->noiseBW, rate_);
        noiseNorm_[spec] = noiseRms([&](double x) { return band.Step(x); });
        Resonator burst;
        burst.Tune(spec->burstF, 1000, rate_);
        burstNorm_[spec] = noiseRms([&](double x) { return burst.Step(x); });
    }
    Clear();
}

void FormantSynth::Clear() {
    phones_.clear();
    next_ = 0;
    pitch_.clear();
    pitchAt_ = 0;
    for (auto& r : formants_) r.Clear();
    noiseBand_.Clear();
    burstBand_.Clear();
    hasCurrent_ = false;
    levels_ = {};
    phase_ = lastGlottal_ = 0;
    seed_ = 0x9E3779B9u; // the same input always gives the same samples
}

void FormantSynth::StartRun(std::vector<RunPhone> phones, std::vector<std::pair<double, double>> pitch,
                            double defaultPitch) {
    Clear();
    phones_ = std::move(phones);
    pitch_ = std::move(pitch);
    defaultPitch_ = defaultPitch;
}

double FormantSynth::PitchAt(double sample) {
    double f0 = defaultPitch_;
    if (!pitch_.empty()) {
        while (pitchAt_ + 1 < pitch_.size() && pitch_[pitchAt_ + 1].first <= sample) ++pitchAt_;
        const auto& a = pitch_[pitchAt_];
        if (sample <= a.first || pitchAt_ + 1 == pitch_.size()) {
            f0 = a.second;
        } else {
            const auto& b = pitch_[pitchAt_ + 1];
            double span = b.first - a.first;
            f0 = span > 0 ? a.second + (b.second - a.second) * (sample - a.first) / span : b.second;
        }
    }
    return std::clamp(f0, 30.0, rate_ / 4.0);
}

FormantSynth::Levels FormantSynth::LevelsFor(const PhoneSpec& s, int64_t i, int64_t n) const {
    Levels l;
    double voice = s.voice * voiceNorm_.at(&s);
    int64_t burst = std::max<int64_t>(1, static_cast<int64_t>(kBurstMs * rate_ / 1000));
    switch (s.kind) {
    case PhoneClass::Stop: {
        int64_t closureEnd = n * 6 / 10;
        int64_t burstEnd = std::min(n, closureEnd + burst);
        if (i < closureEnd) {
            l.voice = voice * 0.12; // the voice bar of a voiced stop; zero for a voiceless one
        } else if (i < burstEnd) {
            l.burst = s.noise * burstNorm_.at(&s);
            l.voice = voice * 0.3;
        } else {
            l.voice = voice * 0.6;
            if (s.voice == 0) l.aspiration = s.noise * 0.3 * aspirationNorm_.at(&s);
        }
        break;
    }
    case PhoneClass::Affricate: {
        int64_t closureEnd = n * 35 / 100;
        int64_t burstEnd = std::min(n, closureEnd + burst * 2 / 3);
        if (i < closureEnd) {
            l.voice = voice * 0.12;
        } else if (i < burstEnd) {
            l.burst = s.noise * burstNorm_.at(&s);
        } else {
            l.noise = s.noise * noiseNorm_.at(&s);
            l.voice = voice;
        }
        break;
    }
    case PhoneClass::Fricative:
        l.voice = voice;
        if (s.noiseF > 0)
            l.noise = s.noise * noiseNorm_.at(&s);
        else
            l.aspiration = s.noise * aspirationNorm_.at(&s);
        break;
    case PhoneClass::Trill: {
        // A few fast closures of the tongue: the voicing dips about 28 times a second.
        double t = static_cast<double>(i) / rate_;
        l.voice = voice * (1 - 0.5 * (0.5 - 0.5 * std::cos(2 * M_PI * 28 * t)));
        break;
    }
    default: l.voice = voice; l.noise = s.noise * noiseNorm_.at(&s);
    }
    return l;
}

void FormantSynth::TuneFormants(const std::array<double, 3>& f, const std::array<double, 3>& bw) {
    for (int k = 0; k < 3; ++k) formants_[k].Tune(f[k], bw[k], rate_);
    current_ = f;
    hasCurrent_ = true;
}

void FormantSynth::RenderNext(std::vector<float>& out) {
    const RunPhone& p = phones_[next_];
    const int64_t n = p.end - p.start;
    auto silent = [&](size_t k) { return !phones_[k].spec || phones_[k].spec->Silent(); };
    const bool afterSilence = next_ == 0 || silent(next_ - 1);
    const bool beforeSilence = next_ + 1 == phones_.size() || silent(next_ + 1);
    ++next_;

    if (!p.spec || p.spec->Silent()) {
        out.insert(out.end(), static_cast<size_t>(n), 0.0f);
        for (auto& r : formants_) r.Clear();
        noiseBand_.Clear();
        burstBand_.Clear();
        levels_ = {};
        hasCurrent_ = false;
        return;
    }
    const PhoneSpec& s = *p.spec;
    noiseBand_.Tune(std::max(s.noiseF, 100.0), s.noiseBW, rate_);
    burstBand_.Tune(s.burstF, 1000, rate_);
    const std::array<double, 3> from = hasCurrent_ ? current_ : s.formants;
    const double transition = std::min(kTransitionMs * rate_ / 1000, 0.4 * static_cast<double>(n));
    const double fade = std::min(kFadeMs * rate_ / 1000, 0.5 * static_cast<double>(n));
    const double follow = 1 - std::exp(-1.0 / (kLevelMs * rate_ / 1000));
    if (afterSilence) levels_ = {}; // the fade brings the sound in

    for (int64_t i = 0; i < n; ++i) {
        if (i % kTuneEvery == 0) {
            std::array<double, 3> target = s.formants;
            if (s.endFormants) {
                double frac = static_cast<double>(i) / static_cast<double>(n);
                for (int k = 0; k < 3; ++k) target[k] += ((*s.endFormants)[k] - target[k]) * frac;
            }
            if (i < transition) {
                double frac = i / transition;
                for (int k = 0; k < 3; ++k) target[k] = from[k] + (target[k] - from[k]) * frac;
            }
            TuneFormants(target, s.bandwidths);
        }
        Levels want = LevelsFor(s, i, n);
        levels_.voice += (want.voice - levels_.voice) * follow;
        levels_.noise += (want.noise - levels_.noise) * follow;
        levels_.aspiration += (want.aspiration - levels_.aspiration) * follow;
        levels_.burst += (want.burst - levels_.burst) * follow;

        double f0 = PitchAt(static_cast<double>(p.start + i));
        double source = Glottal(f0) * levels_.voice + Noise() * levels_.aspiration;
        double y = source;
        for (auto& r : formants_) y = r.Step(y);
        double noise = Noise();
        y += noiseBand_.Step(noise) * levels_.noise + burstBand_.Step(noise) * levels_.burst;

        double gain = 1;
        if (afterSilence && i < fade) gain *= 0.5 - 0.5 * std::cos(M_PI * i / fade);
        if (beforeSilence && i >= n - fade) gain *= 0.5 - 0.5 * std::cos(M_PI * static_cast<double>(n - 1 - i) / fade);
        out.push_back(static_cast<float>(y * gain));
    }
}

} // namespace kel::mbrola
