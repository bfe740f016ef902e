#pragma once
// Model files for the prosody tests: tree files written by hand, and a voice
// folder with every tree predicted prosody needs, the neutral pitch trees
// kept with the tests among them.
#include <filesystem>
#include <fstream>
#include <string>

namespace prosody_test {

// A tree file of count slots, the real ones listed on the "r" line and every
// other one an integer, with these node lines.
inline std::string TreeFile(const std::string& nodes, int count, const std::string& reals) {
    std::string integers = "i";
    for (int i = 1; i < count; ++i)
        if ((reals + " ").find(" " + std::to_string(i) + " ") == std::string::npos) integers += " " + std::to_string(i);
    return std::to_string(count) + "\n" + reals + "\n" + integers + "\n" + nodes;
}

// A pitch tree: 73 integer features in slots 1 to 73, 12 reals in 74 to 85.
inline std::string PitchTree(const std::string& nodes) {
    return TreeFile(nodes, 86, "r 74 75 76 77 78 79 80 81 82 83 84 85");
}

// F01.mdl to F10.mdl of the neutral model: a small accent on every syllable
// inside a phrase, a low end on each phrase.
inline std::filesystem::path NeutralPitchTrees() {
    return std::filesystem::path(KELMORO_SOURCE_DIR) / "dravik/tests/fixture/neutral-pitch";
}

inline std::string PitchTreeName(int k) { return (k < 9 ? "F0" : "F") + std::to_string(k + 1) + ".mdl"; }

// Every tree of predicted prosody into folder: duration trees that keep each
// phone at its mean, and the neutral pitch trees.
inline void WriteModelTrees(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    for (const char* name : {"Duration1.mdl", "Duration2.mdl"})
        std::ofstream(folder / name, std::ios::binary) << TreeFile("0 0", 47, "r");
    for (int k = 0; k < 10; ++k)
        std::filesystem::copy_file(NeutralPitchTrees() / PitchTreeName(k), folder / PitchTreeName(k),
                                   std::filesystem::copy_options::overwrite_existing);
}

// A voice folder whose consonants last 60 ms and vowels 100 ms, with mean
// pitch 120 Hz, deviation 25 Hz and the pauses 60, 250 and 400 ms, and every
// tree: each phone at its mean, the neutral pitch trees.
inline void WriteTestVoice(const std::filesystem::path& folder) {
    WriteModelTrees(folder);
    std::string table;
    for (char c : std::string("_?aAbcdefgGhijkKlmnowpqrsStuvxyzZ"))
        table += std::string(1, c) + (std::string("aAeiouw").find(c) == std::string::npos ? " 60 10\n" : " 100 10\n");
    std::ofstream(folder / "Duration.dat", std::ios::binary) << table;
    std::ofstream(folder / "Global.dat", std::ios::binary)
        << "[general]\nbreak1_interword=60\nbreak2_intersentence=250\nbreak3_endofsentence=400\nf0mean=120\n"
           "f0std=25\n";
}

} // namespace prosody_test
