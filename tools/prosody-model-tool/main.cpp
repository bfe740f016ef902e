// prosody-model-tool: the prosody models of a voice folder.
//
//   prosody-model-tool check FOLDER...
//       Checks each voice folder's model set; prints its faults, one a line.
//   prosody-model-tool leaf duration|pitch VALUE FILE
//       Writes a tree of that layout whose only node is a leaf of VALUE.
//   prosody-model-tool leaf pitch-set FOLDER
//       Writes the neutral F01.mdl to F10.mdl into FOLDER.
//   prosody-model-tool dump [--pitch] [--settings PATH] [--voice N] [--pipeline N] [TEXT...]
//       Analyses TEXT (or stdin) through the library with predicted prosody
//       on (pipeline flags N, default 3; they must include 2) and prints
//       every phoneme's duration features D0 to D45, or with --pitch every
//       syllable target's pitch features I0 to I72 and R0 to R11 with the
//       five answers of its trees.
//   prosody-model-tool dump [--pitch] --words FILE --models FOLDER
//       The same for hand-made words (see feature_dump.h), with FOLDER's models.
//   prosody-model-tool train-duration [--settings PATH] [--voice N] [--min-leaf N]
//                      [--max-depth N] [--stress-contrast X] [--samples FILE]
//                      SENTENCES TEACHER FOLDER
//       Grows the voice's consonant and vowel duration trees from the training
//       text and the teacher's timing of it (tools/prosody-teacher) and writes
//       them into FOLDER; prints the alignment, the trees' sizes and the
//       held-out errors. --samples writes the samples it learnt from;
//       --stress-contrast (default 1.2) draws stressed vowels out against
//       unstressed ones by that factor beyond the teacher's timing.
//
// Exit status: 0 done (check: every folder sound), 1 a fault, 2 the command
// line is wrong.
#include <unistd.h>

#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "dravik/dravik.h"
#include "platform/text/numbers.h"
#include "platform/text/utf.h"
#include "platform/win/known_folders.h"
#include "tools/prosody-model-tool/check_folder.h"
#include "tools/prosody-model-tool/feature_dump.h"
#include "tools/prosody-model-tool/leaf_trees.h"
#include "tools/prosody-model-tool/train_duration.h"

namespace {

constexpr int kDone = 0;
constexpr int kFault = 1;
constexpr int kUsage = 2;

const char* const kUsageText =
    "usage: prosody-model-tool check FOLDER...\n"
    "       prosody-model-tool leaf duration|pitch VALUE FILE\n"
    "       prosody-model-tool leaf pitch-set FOLDER\n"
    "       prosody-model-tool dump [--pitch] [--settings PATH] [--voice N] [--pipeline N] [TEXT...]\n"
    "       prosody-model-tool dump [--pitch] --words FILE --models FOLDER\n"
    "       prosody-model-tool train-duration [--settings PATH] [--voice N] [--min-leaf N]\n"
    "                          [--max-depth N] [--stress-contrast X] [--samples FILE]\n"
    "                          SENTENCES TEACHER FOLDER\n";

int Usage() {
    std::cerr << kUsageText;
    return kUsage;
}

bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// settings.xml beside the library, else ../lib/ beside the program.
std::string DefaultSettings() {
    const std::wstring library = kel::win::ModuleFolder(reinterpret_cast<const void*>(&Load));
    if (!library.empty()) {
        const std::string beside = kel::text::WideToUtf8(library) + "settings.xml";
        if (std::ifstream(beside)) return beside;
    }
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::string program = n > 0 ? std::string(exe, static_cast<size_t>(n)) : std::string();
    const size_t slash = program.rfind('/');
    return (slash == std::string::npos ? std::string("./") : program.substr(0, slash + 1)) + "../lib/settings.xml";
}

int Check(const std::vector<std::string>& folders) {
    if (folders.empty()) return Usage();
    int status = kDone;
    for (const std::string& folder : folders) {
        const std::vector<std::string> faults = prosody_models::CheckFolder(folder);
        for (const std::string& fault : faults) std::cerr << fault << "\n";
        if (faults.empty())
            std::cout << folder << ": sound\n";
        else
            status = kFault;
    }
    return status;
}

int Leaf(const std::vector<std::string>& args) {
    using prosody_models::ModelLayout;
    if (args.size() == 2 && args[0] == "pitch-set") {
        prosody_models::WriteNeutralPitchTrees(args[1]);
        return kDone;
    }
    const ModelLayout* layout = args.size() == 3 ? ModelLayout::Named(args[0]) : nullptr;
    const std::optional<double> value = args.size() == 3 ? kel::text::ToDouble(args[1]) : std::nullopt;
    if (!layout || !value) return Usage();
    prosody_models::WriteLeafTree(args[2], *layout, *value);
    return kDone;
}

int Dump(const std::vector<std::string>& args) {
    std::string settings;
    std::string words;
    std::string models;
    int voice = 0;
    uint32_t pipeline = DRAVIK_PIPELINE_LTS | DRAVIK_PIPELINE_PROSODY;
    bool pitch = false;
    std::vector<std::string> text;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool value = i + 1 < args.size();
        if (a == "--pitch")
            pitch = true;
        else if (a == "--settings" && value)
            settings = args[++i];
        else if (a == "--words" && value)
            words = args[++i];
        else if (a == "--models" && value)
            models = args[++i];
        else if (a == "--voice" && value) {
            const auto v = kel::text::ToInteger(args[++i]);
            if (!v || *v < 0 || *v > 2) return Usage();
            voice = static_cast<int>(*v);
        } else if (a == "--pipeline" && value) {
            const auto v = kel::text::ToInteger(args[++i]);
            if (!v || *v < 0 || *v > 15 || !(*v & DRAVIK_PIPELINE_PROSODY)) return Usage();
            pipeline = static_cast<uint32_t>(*v);
        } else if (a.rfind("--", 0) == 0)
            return Usage();
        else
            text.push_back(a);
    }
    if (!words.empty() || !models.empty()) {
        if (words.empty() || models.empty() || !text.empty() || !settings.empty()) return Usage();
        std::string wordsText;
        if (!ReadFile(words, wordsText)) {
            std::cerr << "prosody-model-tool: cannot read " << words << "\n";
            return kFault;
        }
        return prosody_models::DumpWords(models, wordsText, pitch, std::cout, std::cerr);
    }
    std::string utf8;
    if (text.empty()) utf8.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    for (size_t i = 0; i < text.size(); ++i) utf8 += (i ? " " : "") + text[i];
    return prosody_models::DumpText(settings.empty() ? DefaultSettings() : settings, voice, pipeline, utf8, pitch,
                                    std::cout, std::cerr);
}

int Run(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    const std::vector<std::string> args(argv + 2, argv + argc);
    if (command == "check") return Check(args);
    if (command == "leaf") return Leaf(args);
    if (command == "dump") return Dump(args);
    if (command == "train-duration") {
        const int status = prosody_models::TrainDuration(args, DefaultSettings(), std::cout, std::cerr);
        return status == kUsage ? Usage() : status;
    }
    if (command == "--help" || command == "-h") {
        std::cout << kUsageText;
        return kDone;
    }
    return Usage();
}

} // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "prosody-model-tool: " << error.what() << "\n";
    } catch (...) {
        std::cerr << "prosody-model-tool: unexpected failure\n";
    }
    return kFault;
}
