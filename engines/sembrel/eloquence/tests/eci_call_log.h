#pragma once
// The ECI stand-in's record of the calls it got, for tests: its lines
// without the instance numbers, and the audio a text makes in the stand-in
// on its own.
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/eci/eci.h"
#include "testing/scratch_dir.h"

namespace sembrel_test {

class EciCallLog {
public:
    explicit EciCallLog(const char* name) : dir_(name) {
        setenv("KELMORO_ECI_CALL_LOG", (dir_.Path() / "calls.log").c_str(), 1);
    }
    ~EciCallLog() { unsetenv("KELMORO_ECI_CALL_LOG"); }

    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::istringstream in(dir_.Read("calls.log"));
        for (std::string line; std::getline(in, line);) lines.push_back(line.substr(line.find(' ') + 1));
        return lines;
    }
    // The lines that begin with prefix.
    std::vector<std::string> Lines(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& line : Lines())
            if (line.compare(0, prefix.size(), prefix) == 0) found.push_back(line);
        return found;
    }
    void Clear() const { std::filesystem::remove(dir_.Path() / "calls.log"); }

private:
    kel::testing::ScratchDir dir_;
};

// Samples the stand-in makes of text at 11,025 Hz with its first voice at the
// given speed.
inline size_t StandInSamples(const char* text, int speed) {
    struct Count {
        short buffer[1024];
        size_t samples = 0;
    } count;
    ECIHand hand = eciNew();
    eciRegisterCallback(
        hand,
        [](ECIHand, int message, long lParam, void* data) {
            if (message == ECI_MSG_WAVEFORM_BUFFER) static_cast<Count*>(data)->samples += static_cast<size_t>(lParam);
            return ECI_DATA_PROCESSED;
        },
        &count);
    eciSetOutputBuffer(hand, 1024, count.buffer);
    eciSetVoiceParam(hand, ECI_ACTIVE_VOICE, ECI_VOICE_SPEED, speed);
    eciAddText(hand, text);
    eciSynthesize(hand);
    eciSynchronize(hand);
    eciDelete(hand);
    return count.samples;
}

} // namespace sembrel_test
