#pragma once
// Measurements of synthesized speech for tests, since nobody listens here:
// level, offset, periodicity and pitch by autocorrelation, formants by linear
// prediction, the spectrum, and a WAV writer for the people who can listen.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace kel::testing {

using Samples = std::vector<int16_t>;

// The samples of a 16-bit mono WAV file's bytes, past its 44-byte header.
inline Samples WavSamples(const std::string& bytes) {
    Samples samples(bytes.size() > 44 ? (bytes.size() - 44) / 2 : 0);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[44 + 2 * i]) |
                                          static_cast<uint8_t>(bytes[45 + 2 * i]) << 8);
    return samples;
}

inline double Rms(const Samples& s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

inline double Mean(const Samples& s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += s[i];
    return to > from ? sum / double(to - from) : 0;
}

inline int Peak(const Samples& s) {
    int peak = 0;
    for (int16_t v : s) peak = std::max(peak, std::abs(int(v)));
    return peak;
}

// Where sound is heard: from the first sample whose magnitude reaches floor
// to just past the last; empty when none does.
struct SoundSpan {
    size_t begin = 0;
    size_t end = 0;
    size_t Length() const { return end - begin; }
};

template <class Sample>
SoundSpan SpanOfSound(const std::vector<Sample>& s, int floor) {
    SoundSpan span;
    size_t i = 0;
    while (i < s.size() && std::abs(int(s[i])) < floor) ++i;
    if (i == s.size()) return span;
    span.begin = i;
    for (size_t j = s.size(); j > i; --j) {
        if (std::abs(int(s[j - 1])) >= floor) {
            span.end = j;
            break;
        }
    }
    return span;
}

// The runs of at least minLength samples below floor between from and to:
// where each starts, and its length.
template <class Sample>
std::vector<std::pair<size_t, size_t>> QuietRuns(const std::vector<Sample>& s, size_t from, size_t to, int floor,
                                                 size_t minLength = 1) {
    std::vector<std::pair<size_t, size_t>> runs;
    to = std::min(to, s.size());
    for (size_t i = from; i < to;) {
        size_t end = i;
        while (end < to && std::abs(int(s[end])) < floor) ++end;
        if (end - i >= minLength && end > i) runs.emplace_back(i, end - i);
        i = end == i ? i + 1 : end;
    }
    return runs;
}

template <class Sample>
size_t LongestQuiet(const std::vector<Sample>& s, size_t from, size_t to, int floor) {
    size_t longest = 0;
    for (const auto& run : QuietRuns(s, from, to, floor)) longest = std::max(longest, run.second);
    return longest;
}

inline double ZeroCrossingRate(const Samples& s, size_t from, size_t to) {
    int crossings = 0;
    for (size_t i = from + 1; i < to; ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
    return to > from + 1 ? double(crossings) / double(to - from - 1) : 0;
}

struct Periodicity {
    double strength = 0; // normalised autocorrelation at the best lag, 1 = perfectly periodic
    double pitch = 0;    // Hz
};

// The strongest repetition in a frame for pitches between 60 and 450 Hz.
inline Periodicity MeasurePeriodicity(const Samples& s, size_t from, size_t to, int rate) {
    std::vector<double> x(s.begin() + long(from), s.begin() + long(to));
    double mean = 0;
    for (double v : x) mean += v;
    mean /= double(x.size());
    for (double& v : x) v -= mean;
    int minLag = rate / 450, maxLag = rate / 60;
    std::vector<double> r(size_t(maxLag) + 2, 0);
    for (int lag = minLag - 1; lag <= maxLag + 1; ++lag) {
        double sum = 0, e0 = 0, e1 = 0;
        for (size_t i = 0; i + size_t(lag) < x.size(); ++i) {
            sum += x[i] * x[i + size_t(lag)];
            e0 += x[i] * x[i];
            e1 += x[i + size_t(lag)] * x[i + size_t(lag)];
        }
        r[size_t(lag)] = e0 > 0 && e1 > 0 ? sum / std::sqrt(e0 * e1) : 0;
    }
    double best = -1;
    for (int lag = minLag; lag <= maxLag; ++lag) best = std::max(best, r[size_t(lag)]);
    // The first lag that comes close to the best: avoids taking a multiple of the period.
    for (int lag = minLag; lag <= maxLag; ++lag) {
        if (r[size_t(lag)] < 0.9 * best || r[size_t(lag)] < r[size_t(lag) - 1] || r[size_t(lag)] < r[size_t(lag) + 1])
            continue;
        double a = r[size_t(lag) - 1], b = r[size_t(lag)], c = r[size_t(lag) + 1];
        double denom = a - 2 * b + c;
        double shift = denom != 0 ? 0.5 * (a - c) / denom : 0;
        return {b, rate / (lag + shift)};
    }
    return {best, 0};
}

// The first formants of a frame: roots of a linear-prediction polynomial
// (Hamming window, pre-emphasis), narrow enough to be resonances, in order.
inline std::vector<double> MeasureFormants(const Samples& s, size_t from, size_t to, int rate, int order = 14) {
    size_t n = to - from;
    std::vector<double> x(n);
    for (size_t i = 0; i < n; ++i) {
        double prev = i + from > 0 ? s[from + i - 1] : 0;
        double w = 0.54 - 0.46 * std::cos(2 * M_PI * double(i) / double(n - 1));
        x[i] = (s[from + i] - 0.97 * prev) * w;
    }
    std::vector<double> r(size_t(order) + 1, 0);
    for (int k = 0; k <= order; ++k)
        for (size_t i = size_t(k); i < n; ++i) r[size_t(k)] += x[i] * x[i - size_t(k)];
    if (r[0] <= 0) return {};
    std::vector<double> a(size_t(order) + 1, 0), prev;
    a[0] = 1;
    double err = r[0];
    for (int i = 1; i <= order; ++i) {
        double acc = r[size_t(i)];
        for (int j = 1; j < i; ++j) acc += a[size_t(j)] * r[size_t(i - j)];
        double k = -acc / err;
        prev = a;
        for (int j = 1; j < i; ++j) a[size_t(j)] = prev[size_t(j)] + k * prev[size_t(i - j)];
        a[size_t(i)] = k;
        err *= 1 - k * k;
    }
    // Roots of z^p + a1 z^(p-1) + ... + ap by Durand-Kerner.
    std::vector<std::complex<double>> z(static_cast<size_t>(order));
    for (int i = 0; i < order; ++i) z[size_t(i)] = std::polar(0.9, 2 * M_PI * (i + 0.25) / order);
    auto poly = [&](std::complex<double> v) {
        std::complex<double> y = 1;
        for (int i = 1; i <= order; ++i) y = y * v + a[size_t(i)];
        return y;
    };
    for (int iter = 0; iter < 500; ++iter) {
        for (int i = 0; i < order; ++i) {
            std::complex<double> d = 1;
            for (int j = 0; j < order; ++j)
                if (j != i) d *= z[size_t(i)] - z[size_t(j)];
            z[size_t(i)] -= poly(z[size_t(i)]) / d;
        }
    }
    std::vector<double> formants;
    for (auto root : z) {
        double f = std::arg(root) * rate / (2 * M_PI);
        double bw = -std::log(std::abs(root)) * rate / M_PI;
        if (f > 150 && f < rate / 2.0 - 200 && bw < 500) formants.push_back(f);
    }
    std::sort(formants.begin(), formants.end());
    return formants;
}

// The best normalised correlation of a with b shifted by up to maxLag
// samples either way, over the samples both have.
inline double BestCorrelation(const Samples& a, const Samples& b, int maxLag) {
    double best = -1;
    for (int lag = -maxLag; lag <= maxLag; ++lag) {
        double sum = 0, ea = 0, eb = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            const long j = long(i) + lag;
            if (j < 0 || j >= long(b.size())) continue;
            sum += double(a[i]) * b[size_t(j)];
            ea += double(a[i]) * a[i];
            eb += double(b[size_t(j)]) * b[size_t(j)];
        }
        if (ea > 0 && eb > 0) best = std::max(best, sum / std::sqrt(ea * eb));
    }
    return best;
}

// The median pitch of the clearly voiced 40 ms frames (every 10 ms).
inline double MedianPitch(const Samples& s, int rate) {
    std::vector<double> pitches;
    const size_t frame = size_t(rate) / 25, hop = size_t(rate) / 100;
    for (size_t from = 0; from + frame <= s.size(); from += hop) {
        if (Rms(s, from, from + frame) < 300) continue;
        Periodicity p = MeasurePeriodicity(s, from, from + frame, rate);
        if (p.strength > 0.8 && p.pitch > 0) pitches.push_back(p.pitch);
    }
    if (pitches.empty()) return 0;
    std::sort(pitches.begin(), pitches.end());
    return pitches[pitches.size() / 2];
}

// The power spectrum of the whole signal, summed over Hann-windowed frames
// of kSpectrumFrame samples overlapping by half: bin k is k × rate /
// kSpectrumFrame Hz, from 0 to half the rate.
constexpr size_t kSpectrumFrame = 1024;
inline std::vector<double> PowerSpectrum(const Samples& s) {
    constexpr size_t kFrame = kSpectrumFrame;
    std::vector<double> power(kFrame / 2 + 1, 0.0);
    std::vector<std::complex<double>> x(kFrame);
    for (size_t from = 0; from + kFrame <= s.size(); from += kFrame / 2) {
        for (size_t i = 0; i < kFrame; ++i)
            x[i] = s[from + i] * (0.5 - 0.5 * std::cos(2 * M_PI * double(i) / double(kFrame - 1)));
        // Iterative radix-2 FFT.
        for (size_t i = 1, j = 0; i < kFrame; ++i) {
            size_t bit = kFrame >> 1;
            for (; j & bit; bit >>= 1) j ^= bit;
            j ^= bit;
            if (i < j) std::swap(x[i], x[j]);
        }
        for (size_t len = 2; len <= kFrame; len <<= 1) {
            const std::complex<double> step = std::polar(1.0, -2 * M_PI / double(len));
            for (size_t i = 0; i < kFrame; i += len) {
                std::complex<double> w = 1;
                for (size_t k = 0; k < len / 2; ++k, w *= step) {
                    const std::complex<double> u = x[i + k], v = x[i + k + len / 2] * w;
                    x[i + k] = u + v;
                    x[i + k + len / 2] = u - v;
                }
            }
        }
        for (size_t k = 0; k <= kFrame / 2; ++k) power[k] += std::norm(x[k]);
    }
    return power;
}

// The power-weighted mean frequency of the whole signal.
inline double SpectralCentroid(const Samples& s, int rate) {
    const std::vector<double> power = PowerSpectrum(s);
    double weighted = 0, total = 0;
    for (size_t k = 1; k < kSpectrumFrame / 2; ++k) {
        weighted += power[k] * double(k) * rate / double(kSpectrumFrame);
        total += power[k];
    }
    return total > 0 ? weighted / total : 0;
}

// The energy between two frequencies against the whole signal's, in dB.
inline double BandEnergyDb(const Samples& s, int rate, double fromHz, double toHz) {
    const std::vector<double> power = PowerSpectrum(s);
    double band = 0, total = 0;
    for (size_t k = 0; k < power.size(); ++k) {
        const double hz = double(k) * rate / double(kSpectrumFrame);
        total += power[k];
        if (hz >= fromHz && hz <= toHz) band += power[k];
    }
    return total > 0 && band > 0 ? 10 * std::log10(band / total) : -300;
}

// The level of speech in dB against full scale, its pauses left out: the
// power of the 10 ms frames no more than 30 dB below the loudest frame.
inline double ActiveLevelDb(const Samples& s, size_t from, size_t to, int rate) {
    const size_t frame = size_t(rate) / 100;
    std::vector<double> powers;
    for (size_t at = from; at + frame <= to; at += frame) {
        const double rms = Rms(s, at, at + frame);
        powers.push_back(rms * rms);
    }
    if (powers.empty()) return -300;
    const double loudest = *std::max_element(powers.begin(), powers.end());
    double sum = 0;
    size_t active = 0;
    for (double p : powers)
        if (p >= loudest * 1e-3) {
            sum += p;
            ++active;
        }
    return sum > 0 ? 10 * std::log10(sum / double(active) / (32768.0 * 32768.0)) : -300;
}

inline void WriteWav(const std::string& path, const Samples& s, int rate) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    uint32_t bytes = uint32_t(s.size() * 2);
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(uint32_t(rate));
    u32(uint32_t(rate * 2));
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    out.write(reinterpret_cast<const char*>(s.data()), std::streamsize(bytes));
}

} // namespace kel::testing
