#pragma once
// A two-pole resonator with unit gain at 0 Hz: the building block of the
// formant synthesizer.
#include <cmath>

namespace kel::mbrola {

class Resonator {
public:
    void Tune(double frequency, double bandwidth, double rate) {
        double r = std::exp(-M_PI * bandwidth / rate);
        c_ = -r * r;
        b_ = 2 * r * std::cos(2 * M_PI * frequency / rate);
        a_ = 1 - b_ - c_;
    }
    double Step(double x) {
        double y = a_ * x + b_ * y1_ + c_ * y2_;
        y2_ = y1_;
        y1_ = y;
        return y;
    }
    void Clear() { y1_ = y2_ = 0; }

private:
    double a_ = 1, b_ = 0, c_ = 0;
    double y1_ = 0, y2_ = 0;
};

} // namespace kel::mbrola
