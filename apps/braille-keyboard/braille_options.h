#pragma once
// The command line of braille-keyboard.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace braille {

struct BrailleOptions {
    bool on = false;       // start in braille mode
    uint32_t language = 0; // the shared state's language: 0 automatic, 1 English, 2 Persian
    bool help = false;
};

// None, with the reason in error, for a command line it does not know.
std::optional<BrailleOptions> ParseOptions(const std::vector<std::string>& args, std::string& error);

const char* Usage();

} // namespace braille
