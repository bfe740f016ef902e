// lts-check: checks a letter-to-sound model file as the library reads it.
//
//   lts-check lts.model [--held-out held-out.tsv [--max-error-rate R]]
//
// The model must load (at least 32 letter groups, a text that reads to its
// counts), offer every unit a written vowel mark, sukun, tanwin or shadda may
// ask for, and predict every consonant letter with each mark without a letter
// left with no unit. With held-out words (word, tab, espeak-ng's phones in the
// model's one-character phones) it prints the phone error rate and word
// accuracy of the model and of the spelling rules, and fails when the model's
// rate is above R or not below the rules'.
// Exit status: 0 sound, 1 a check failed, 2 the command line is wrong.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "dravik/shared/error/error.h"
#include "dravik/stages/correction/pronunciation/lts_letter_table.h"
#include "dravik/stages/correction/pronunciation/probability_lts.h"
#include "platform/text/utf.h"
#include "tools/lts-check/held_out_score.h"
#include "tools/lts-train/unit_inventory.h"

namespace {

using Dravik::CProbabilityLTS;

int Usage() {
    std::cerr << "usage: lts-check lts.model [--held-out held-out.tsv [--max-error-rate R]]\n";
    return 2;
}

// Every required unit is in its group.
bool CheckUnits(const CProbabilityLTS& model) {
    bool sound = true;
    for (int group = 1; group <= LtsTraining::kGroupCount; ++group) {
        const auto units = model.GroupUnits(static_cast<size_t>(group) - 1);
        for (const std::string& unit : LtsTraining::RequiredUnits(group)) {
            if (std::find(units.begin(), units.end(), unit) != units.end()) continue;
            std::cerr << "letter group " << group << " lacks the unit " << unit << "\n";
            sound = false;
        }
    }
    return sound;
}

// Every consonant letter with every mark, alone and among other letters.
bool CheckMarks(CProbabilityLTS& model) {
    const wchar_t marks[] = {0x064E, 0x064F, 0x0650, 0x0652, 0x0651, 0x064B, 0x064C, 0x064D};
    const wchar_t* const contexts[] = {L"%", L"ب%د", L"%ا", L"ب%ی", L"%و", L"ب%", L"%ای"};
    bool sound = true;
    size_t words = 0;
    for (const auto& row : Dravik::LtsLetterTable) {
        if (row.classCode <= Dravik::LtsClass::kFirstConsonant) continue;
        for (wchar_t mark : marks) {
            for (const wchar_t* context : contexts) {
                std::wstring word;
                for (const wchar_t* c = context; *c; ++c) {
                    if (*c == L'%') {
                        word += row.character;
                        word += mark;
                    } else {
                        word += *c;
                    }
                }
                ++words;
                try {
                    model.Predict(word);
                } catch (const Dravik::CError& e) {
                    std::cerr << "U+" << std::hex << static_cast<unsigned>(row.character) << " with U+"
                              << static_cast<unsigned>(mark) << std::dec << " in " << kel::text::WideToUtf8(word)
                              << ": " << e.what() << "\n";
                    sound = false;
                }
            }
        }
    }
    std::cout << "marked consonants predicted: " << words << (sound ? ", every one" : ", not every one") << "\n";
    return sound;
}

int Run(int argc, char** argv) {
    if (argc < 2 || std::string(argv[1]) == "--help") return Usage();
    std::string heldOut;
    double maxErrorRate = 1.0;
    for (int i = 2; i < argc; i += 2) {
        const std::string name = argv[i];
        if (i + 1 >= argc) return Usage();
        if (name == "--held-out")
            heldOut = argv[i + 1];
        else if (name == "--max-error-rate")
            maxErrorRate = std::stod(argv[i + 1]);
        else
            return Usage();
    }
    CProbabilityLTS model;
    try {
        model.LoadModel(argv[1]);
    } catch (const Dravik::CError& e) {
        std::cerr << argv[1] << ": " << e.what() << "\n";
        return 1;
    }
    std::cout << "letter groups: " << model.GroupCount() << "\n";
    bool sound = CheckUnits(model);
    sound = CheckMarks(model) && sound;
    if (!heldOut.empty()) {
        const HeldOutScore score = ScoreHeldOut(model, heldOut);
        std::printf("held-out words: %zu\n", score.words);
        std::printf("model: phone error rate %.2f %%, word accuracy %.2f %%\n", 100 * score.model.ErrorRate(),
                    100 * score.model.Accuracy());
        std::printf("spelling rules: phone error rate %.2f %%, word accuracy %.2f %%\n", 100 * score.rules.ErrorRate(),
                    100 * score.rules.Accuracy());
        if (score.words == 0 || score.model.ErrorRate() > maxErrorRate ||
            score.model.ErrorRate() >= score.rules.ErrorRate()) {
            std::cerr << "the model's phone error rate is above " << maxErrorRate
                      << " or not below the spelling rules'\n";
            sound = false;
        }
    }
    return sound ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "lts-check: " << e.what() << "\n";
        return 1;
    }
}
