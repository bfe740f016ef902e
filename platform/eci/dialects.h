#pragma once
// The dialects this stand-in speaks: English through flite, every other one
// through the process's eSpeak runtime with that language's voice.
#include <string>
#include <vector>

namespace kel::eci {

enum class Backend { Flite, Espeak };

struct Dialect {
    int code;
    Backend backend;
    const char* voice; // the flite voice, or the eSpeak language
    const char* name;
    const char* femaleVoice = nullptr; // the flite voice of a female ECI voice; null: voice
};

// The dialect of a code, or null for a code not in the table.
const Dialect* FindDialect(int code);
const std::vector<Dialect>& AllDialects();

} // namespace kel::eci
