// The pitch curve: accents and the lines between them drawn into samples of
// 10 ms, then read back as three pitch values per phoneme.
#include <algorithm>
#include <cmath>

#include "dravik/shared/error/error.h"
#include "dravik/shared/logger/logger.h"
#include "dravik/stages/prosody/pitch/f0_prediction.h"

namespace nsDSP {
namespace {

constexpr double kSample = 0.01; // s

// A time counted in samples as a whole sample: the whole part, and one more
// when the rest is above a half.
int64_t Rounded(double samples) {
    if (!std::isfinite(samples)) return 0;
    const double clamped = std::clamp(samples, -1e15, 1e15);
    const double whole = std::trunc(clamped);
    return static_cast<int64_t>(whole) + (clamped - whole > 0.5 ? 1 : 0);
}

// The sample of time x (s).
int64_t SampleOf(double x) { return Rounded(x / kSample); }

// Slow start, fast middle, slow end: 0 at s = 0, 2 at s = length.
double Ease(double s, double length) {
    const double q = 2.0 * s / length;
    return q < 1.0 ? q * q : 2.0 - (2.0 - q) * (2.0 - q);
}

// An accent's two phases: the rise climbs c over g seconds up to the target
// time, the fall drops by -e over o seconds after it.
struct Accent {
    double value, time, c, e, g, o;
};

Accent AccentOf(const F0Target& t) {
    const double slope = t.m_fSlope;
    const double shape = t.m_fShape;
    const double span = t.m_fSpan;
    return {t.m_fValue,
            t.m_fTime,
            slope * (shape + 1.0) * 0.5,
            -slope * (1.0 - shape) * 0.5,
            span * (shape + 1.0) * 0.5,
            span * (1.0 - shape) * 0.5};
}

int16_t PitchOf(double hz) { return static_cast<int16_t>(std::clamp(hz, 0.0, 32767.0)); }

} // namespace

void CF0Prediction::AllocateCurve(float end) {
    const double samples = std::ceil(static_cast<double>(end) / kSample) + 1.0;
    curve_.assign(static_cast<size_t>(std::max(samples, 1.0)), 0.0);
}

void CF0Prediction::SynthesizeF0(CDataTree& tree) {
    curve_.clear();
    std::vector<F0Target>& targets = tree.pitchTargets;
    if (targets.size() < 2) return;
    if (!(targets.back().m_fPosEnd > 0.0f))
        throw Dravik::CError("Function (CF0Prediction::SynthesizeF0):  m_fPosEnd is negative");
    AllocateCurve(targets.back().m_fPosEnd);

    // A pause carries the next accent's starting pitch, a boundary the last
    // accent's closing pitch.
    for (size_t i = 0; i < targets.size(); ++i) {
        F0Target& t = targets[i];
        if (t.m_nType == TargetType::kPause && i + 1 < targets.size()) {
            const F0Target& next = targets[i + 1];
            t.m_fValue = next.m_fValue - next.m_fSlope * (next.m_fShape + 1.0f) * 0.5f;
            t.m_fTime = t.m_fPosEnd;
        } else if (t.m_nType == TargetType::kBoundary && i >= 1) {
            const F0Target& previous = targets[i - 1];
            t.m_fValue = previous.m_fValue - previous.m_fSlope * (1.0f - previous.m_fShape) * 0.5f;
            t.m_fTime = t.m_fPosStart;
        }
    }
    for (const F0Target& t : targets)
        if (t.m_nType != TargetType::kPause && t.m_nType != TargetType::kBoundary) DrawTarget(t);
    for (size_t i = 1; i < targets.size(); ++i)
        if (targets[i].m_nType != TargetType::kBoundary) ConnectTargets(targets[i - 1], targets[i]);
}

void CF0Prediction::DrawTarget(const F0Target& target) {
    const Accent a = AccentOf(target);
    const int64_t count = static_cast<int64_t>(curve_.size());
    bool outside = false;
    // The accent keeps the higher of its own sample and one already drawn.
    auto raise = [&](int64_t k, double v) {
        if (k < 0 || k >= count)
            outside = true;
        else if (v > curve_[static_cast<size_t>(k)])
            curve_[static_cast<size_t>(k)] = v;
    };
    // Whole samples s = 0, 0.01, ... while s < length; never more than the
    // curve holds, whatever a tree answered.
    auto phase = [&](int64_t& n, double length, double start, double amplitude, double& last) {
        bool ran = false;
        for (int64_t k = 0; k * kSample < length && k <= count; ++k, ++n) {
            last = start + Ease(k * kSample, length) * 0.5 * amplitude;
            raise(n, last);
            ran = true;
        }
        return ran;
    };
    int64_t n = SampleOf(a.time - a.g);
    double last = 0.0;
    bool ran = false;
    if (a.g > 0) ran = phase(n, a.g, a.value - a.c, a.c, last);
    if (a.o > 0) ran = phase(n, a.o, a.value, a.e, last) || ran;

    double hold = last;
    if (!ran || last == 0.0) hold = n >= 0 && n < count ? curve_[static_cast<size_t>(n)] : 0.0;
    const int64_t end = std::min(SampleOf(a.time + a.o), count - 1);
    for (int64_t k = std::max<int64_t>(n, 0); k <= end; ++k) curve_[static_cast<size_t>(k)] = hold;
    if (outside) Note(L"Exceed");
}

void CF0Prediction::ConnectTargets(const F0Target& previous, const F0Target& target) {
    const Accent p = AccentOf(previous);
    const Accent t = AccentOf(target);
    const double u = p.value + p.e;
    const double w = p.time + p.o;
    const double v = t.value - t.c;
    const double x = t.time - t.g;
    const int64_t from = SampleOf(w);
    const int64_t to = SampleOf(x);
    if (from >= to) return;
    const double k = x == w ? 0.0 : (v - u) / (x - w);
    const int64_t count = static_cast<int64_t>(curve_.size());
    // The line overwrites what the accents drew.
    for (int64_t j = std::max<int64_t>(from + 1, 0); j <= std::min(to - 1, count - 1); ++j)
        curve_[static_cast<size_t>(j)] = u + static_cast<double>(j - from) * kSample * k;
    if (from + 1 <= to - 1 && (from + 1 < 0 || to - 1 >= count)) Note(L"Exceed");
}

void CF0Prediction::DeterminePhonemeF0(CDataTree& tree) {
    if (curve_.empty()) return;
    const std::vector<F0Target>& targets = tree.pitchTargets;
    const int64_t count = static_cast<int64_t>(curve_.size());
    // Running times in samples: the phoneme's start and end.
    double b = 0.0;
    double c = 0.0;
    for (CWord& word : tree.words) {
        const int32_t n = word.syllables.empty() ? -1 : word.syllables.front().target;
        if (n >= 0 && static_cast<size_t>(n) < targets.size()) {
            if (targets[static_cast<size_t>(n)].m_fPosStart > 0.0f) {
                b = c = static_cast<double>(targets[static_cast<size_t>(n)].m_fPosStart) * 1000.0 / 10.0;
            } else if (n >= 1 && targets[static_cast<size_t>(n) - 1].m_fPosEnd > 0.0f) {
                b = c = static_cast<double>(targets[static_cast<size_t>(n) - 1].m_fPosEnd) * 1000.0 / 10.0;
            }
        }
        for (CPhoneme& phoneme : word.phonemes) {
            const int64_t u = Rounded(b);
            c += phoneme.duration / 10;
            const int64_t h = Rounded(c) - u;
            b = c;
            std::fill(std::begin(phoneme.pitch), std::end(phoneme.pitch), int16_t(-1));
            if (h <= 0) continue;
            // Three parts of h / 3 samples, the rest one each to the first;
            // the window starts one sample before the phoneme.
            const int64_t ends[3] = {h / 3 + (h % 3 > 0), 2 * (h / 3) + (h % 3 > 0) + (h % 3 > 1), h};
            bool past = false;
            int64_t i = 1;
            for (int part = 0; part < 3; ++part) {
                double sum = 0.0;
                int64_t counted = 0;
                for (; i <= ends[part]; ++i) {
                    const int64_t at = u - 2 + i;
                    if (at >= count) past = true;
                    if (at < 0 || at >= count || !(curve_[static_cast<size_t>(at)] > 0.0)) continue;
                    ++counted;
                    sum = std::trunc(sum + curve_[static_cast<size_t>(at)]);
                }
                if (counted) phoneme.pitch[part] = PitchOf(std::trunc(sum / static_cast<double>(counted)));
            }
            if (past) Note(L"(CF0Prediction::DeterminePhonemeF0) iPosS+i>=m_nF0CurveCount");
            int16_t* p = phoneme.pitch;
            if (p[0] == -1) p[0] = p[1];
            if (p[1] == -1) p[1] = p[0];
            if (p[2] == -1) p[2] = p[1];
        }
    }
}

void CF0Prediction::ClampPhonemeF0(CDataTree& tree) const {
    if (curve_.empty()) return;
    const double low = std::trunc(settings_->f0mean - 2.0 * settings_->f0std);
    const double high = std::trunc(settings_->f0mean + 2.0 * settings_->f0std);
    for (CWord& word : tree.words)
        for (CPhoneme& phoneme : word.phonemes)
            for (int16_t& p : phoneme.pitch)
                if (p != -1) p = PitchOf(std::clamp(static_cast<double>(p), low, high));
}

} // namespace nsDSP
