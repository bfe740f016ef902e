#pragma once
// Measurements of synthesized speech for tests, since nobody listens here:
// level, offset, periodicity and pitch by autocorrelation, formants by linear
// prediction, and a WAV writer for the people who can listen.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace kel::testing {

using Samples = std::vector<int16_t>;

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
