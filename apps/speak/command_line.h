#pragma once
// speak's command line: its options, the text's words, and its help.
#include <cstdint>
#include <string>
#include <vector>

namespace speak {

// The text speak reads at most, unless --max-input says otherwise: far more
// than any document a screen reader hands over, far less than the memory the
// widened text and its analysis would take for input without end.
constexpr uint64_t kDefaultMaxInput = 64ull << 20;

struct CommandLine {
    std::string output = "speak.wav";
    std::string voiceName = "Dalo";
    std::string eventsPath, textFile, host;
    long long rate = 0, volume = 100, abortAfter = -1;
    uint64_t maxInput = kDefaultMaxInput;
    bool xml = false, list = false, help = false;
    std::vector<std::string> words; // the text, when given as arguments
};

// The exit status of a wrong command line.
constexpr int kUsageError = 2;

// Reads the arguments into line: true, or false with the message in error
// (the exit status is kUsageError). "--" ends the options: every argument
// after it is the text's, one that begins with "-" too.
bool ReadCommandLine(int argc, const char* const* argv, CommandLine& line, std::string& error);

extern const char* const kHelp;

} // namespace speak
