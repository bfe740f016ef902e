#pragma once
// flite begins every text with about 200 ms of its own pause and ends it with
// about 100 ms, which is heard as a gap around each English word inside
// Persian speech and as a late start of every English text. A run of audio is
// passed on here without the quiet before its first sound and after its last,
// beyond a short margin; pauses between its sounds stay as they are.
#include <cstddef>
#include <vector>

namespace kel::eci {

class EdgeSilence {
public:
    explicit EdgeSilence(int rate);

    // A new run: its start is quiet until a sound is heard.
    void StartRun();
    // Appends to out what of samples may be heard now; quiet samples are held
    // until a sound follows them or the run ends.
    void Take(const float* samples, size_t count, std::vector<float>& out);
    // The run's end: the start of the quiet after its last sound.
    void EndRun(std::vector<float>& out);

    // A sample at or above this (of full scale) is sound.
    static constexpr float kFloor = 0.01f;
    static constexpr int kLeadMs = 10;
    static constexpr int kTrailMs = 40;

private:
    size_t lead_;
    size_t trail_;
    bool heard_ = false;       // the run has had a sound
    std::vector<float> quiet_; // quiet samples since the last sound (before the first: the latest of them)
};

} // namespace kel::eci
