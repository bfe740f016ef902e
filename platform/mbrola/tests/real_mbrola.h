#pragma once
// For tests of the real MBROLA back end: where the set-up installs the
// program and the Persian database, phone lines every diphone of which the
// database has, and what the program writes for them when run on its own.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "testing/program_output.h"
#include "testing/scratch_dir.h"

namespace kel::testing {

inline const std::string kMbrolaProgram = "/usr/bin/mbrola";
inline const std::string kMbrolaDatabase = "/usr/share/mbrola/ir1/ir1";

inline bool RealMbrolaInstalled() {
    return access(kMbrolaProgram.c_str(), X_OK) == 0 && access(kMbrolaDatabase.c_str(), R_OK) == 0;
}

// Skips a test of the real back end where MBROLA is not installed; where
// KELMORO_REQUIRE_MBROLA=1 (CI), fails it instead.
#define SKIP_WITHOUT_REAL_MBROLA()                                                                                     \
    if (kel::testing::RealMbrolaInstalled()) {                                                                         \
    } else if (const char* required = std::getenv("KELMORO_REQUIRE_MBROLA"); required && *required == '1')             \
        FAIL() << "mbrola and mbrola-ir1 are not installed, and KELMORO_REQUIRE_MBROLA=1";                             \
    else                                                                                                               \
        GTEST_SKIP() << "mbrola and mbrola-ir1 are not installed (the set-up installs them)"

// "salAm", about 0.6 s.
inline const std::string kSalam = "_ 50 50 110\ns 90 50 115\na 80 50 120\nl 60 50 125\na: 150 50 130\n"
                                  "m 80 50 120\n_ 100 50 110\n";
// "bad" with a long steady vowel for pitch measurements: 300 ms at 120 Hz.
inline const std::string kBad = "_ 50 50 120\nb 60 50 120\na 300 0 120 100 120\nd 60 50 120\n_ 50 50 120\n";

inline std::string Repeated(const std::string& lines, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += lines;
    return out;
}

// What `mbrola -e DATABASE lines.pho -.raw` writes, as samples.
inline std::optional<std::vector<int16_t>> ProgramAlone(const std::string& lines,
                                                        const std::vector<std::string>& options = {}) {
    ScratchDir dir("mbrola-alone");
    dir.Write("lines.pho", lines + "#\n");
    std::vector<std::string> args {"-e"};
    args.insert(args.end(), options.begin(), options.end());
    args.insert(args.end(), {kMbrolaDatabase, (dir.Path() / "lines.pho").string(), "-.raw"});
    std::optional<std::string> raw = ProgramOutput(kMbrolaProgram, args);
    if (!raw) return std::nullopt;
    std::vector<int16_t> samples(raw->size() / 2);
    std::memcpy(samples.data(), raw->data(), samples.size() * 2);
    return samples;
}

} // namespace kel::testing
