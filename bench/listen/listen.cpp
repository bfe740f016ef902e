// bench-listen: measures a WAV file as a listener would hear it, and the
// phone lines it was spoken from. One line of figures per file:
//   level   active speech level in dBFS (10 ms frames within 30 dB of the loudest)
//   peak    the largest sample's magnitude
//   images  energy between 8.2 kHz and half the rate against the whole, in dB
//           (a 16 kHz voice has nothing there; a converter's images do)
//   f0      the 10th, 50th and 90th percentiles of the voiced frames' pitch, Hz
//   range   90th over 10th percentile, in semitones
//   rise    the median pitch of the last 100 ms of voiced speech over the
//           median pitch before it, in semitones (a yes/no question rises);
//           frames more than an octave from the median are left out
//   final   with --lines: vowels right before a pause (or the end) against
//           the same vowels elsewhere, as a ratio of their mean durations
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/mbrola/tests/audio_measure.h"

namespace {

using kel::testing::Samples;

bool ReadWav(const std::string& path, Samples& samples, int& rate) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return false;
    size_t at = 12;
    rate = 0;
    while (at + 8 <= bytes.size()) {
        uint32_t size = 0;
        std::memcpy(&size, bytes.data() + at + 4, 4);
        const std::string id = bytes.substr(at, 4);
        if (id == "fmt " && at + 16 <= bytes.size()) {
            std::memcpy(&rate, bytes.data() + at + 12, 4);
        } else if (id == "data") {
            // A streamed header may say 0xFFFFFFFF: take what is there.
            const size_t n = std::min<size_t>(size, bytes.size() - at - 8) / 2;
            samples.resize(n);
            std::memcpy(samples.data(), bytes.data() + at + 8, n * 2);
            return rate > 0;
        }
        at += 8 + size + (size & 1);
    }
    return false;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

struct Frame {
    double seconds;
    double pitch;
};

std::vector<Frame> Voiced(const Samples& s, int rate) {
    std::vector<Frame> frames;
    const size_t frame = static_cast<size_t>(rate) / 25, hop = static_cast<size_t>(rate) / 100;
    for (size_t from = 0; from + frame <= s.size(); from += hop) {
        if (kel::testing::Rms(s, from, from + frame) < 300) continue;
        const kel::testing::Periodicity p = kel::testing::MeasurePeriodicity(s, from, from + frame, rate);
        if (p.strength > 0.8 && p.pitch > 0) frames.push_back({static_cast<double>(from) / rate, p.pitch});
    }
    return frames;
}

bool IsVowel(const std::string& s) {
    return s == "a" || s == "a:" || s == "A" || s == "e" || s == "i" || s == "o" || s == "u" || s == "ow" ||
           s == "E" || s == "O" || s == "u:" || s == "i:" || s == "@";
}

// Vowels before a pause of 50 ms or more (or the end) against the same
// vowels elsewhere, weighted vowel by vowel.
double FinalLengthening(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::pair<std::string, double>> phones;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string symbol;
        double ms = 0;
        if (line.empty() || line[0] == ';' || !(fields >> symbol >> ms)) continue;
        phones.push_back({symbol, ms});
    }
    std::map<std::string, std::vector<double>> final, other;
    for (size_t i = 0; i < phones.size(); ++i) {
        if (!IsVowel(phones[i].first)) continue;
        // The vowel's syllable may close with consonants before the pause.
        size_t j = i + 1;
        while (j < phones.size() && !IsVowel(phones[j].first) && phones[j].first != "_") ++j;
        const bool beforePause = j >= phones.size() || (phones[j].first == "_" && phones[j].second >= 50);
        (beforePause ? final : other)[phones[i].first].push_back(phones[i].second);
    }
    double got = 0, base = 0;
    for (const auto& [vowel, values] : final) {
        const auto elsewhere = other.find(vowel);
        if (elsewhere == other.end()) continue;
        double mean = 0;
        for (double v : elsewhere->second) mean += v;
        mean /= static_cast<double>(elsewhere->second.size());
        for (double v : values) {
            got += v;
            base += mean;
        }
    }
    return base > 0 ? got / base : 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string lines;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--lines" && i + 1 < argc) {
            lines = argv[++i];
        } else if (a == "-h" || a == "--help") {
            std::cout << "usage: bench-listen [--lines PHONE-LINES] WAV...\n";
            return 0;
        } else {
            files.push_back(a);
        }
    }
    if (files.empty()) {
        std::cerr << "usage: bench-listen [--lines PHONE-LINES] WAV...\n";
        return 2;
    }
    for (const std::string& file : files) {
        Samples s;
        int rate = 0;
        if (!ReadWav(file, s, rate)) {
            std::cerr << "bench-listen: " << file << " is not a 16-bit WAV file\n";
            return 1;
        }
        std::vector<Frame> voiced = Voiced(s, rate);
        std::vector<double> pitches;
        for (const Frame& f : voiced) pitches.push_back(f.pitch);
        // A frame an octave off is the tracker's error, not the melody.
        const double median = Percentile(pitches, 0.5);
        std::erase_if(voiced, [&](const Frame& f) { return f.pitch < median / 2 || f.pitch > median * 2; });
        pitches.clear();
        for (const Frame& f : voiced) pitches.push_back(f.pitch);
        double rise = 0;
        if (!voiced.empty()) {
            const double end = voiced.back().seconds;
            std::vector<double> before, last;
            for (const Frame& f : voiced) (f.seconds >= end - 0.1 ? last : before).push_back(f.pitch);
            const double was = Percentile(before, 0.5), now = Percentile(last, 0.5);
            if (was > 0 && now > 0) rise = 12 * std::log2(now / was);
        }
        const double p10 = Percentile(pitches, 0.1), p50 = Percentile(pitches, 0.5), p90 = Percentile(pitches, 0.9);
        std::printf("%s\tlevel %.1f dBFS\tpeak %d", file.c_str(), kel::testing::ActiveLevelDb(s, 0, s.size(), rate),
                    kel::testing::Peak(s));
        if (rate > 16400)
            std::printf("\timages %.1f dB", kel::testing::BandEnergyDb(s, rate, 8200, rate / 2.0));
        std::printf("\tf0 %.0f/%.0f/%.0f Hz\trange %.1f st\trise %+.1f st", p10, p50, p90,
                    p10 > 0 ? 12 * std::log2(p90 / p10) : 0.0, rise);
        if (!lines.empty()) std::printf("\tfinal %.2f", FinalLengthening(lines));
        std::printf("\n");
    }
    return 0;
}
