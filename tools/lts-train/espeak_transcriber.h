#pragma once
// espeak-ng's Persian voice as the teacher: the phoneme names of one word,
// asked one word per call, so that no word is read in the context of another.
#include <string>

namespace LtsTraining {

class CEspeakTranscriber {
public:
    // Starts espeak-ng with its own data and selects the Persian voice.
    // Throws std::runtime_error when either fails.
    CEspeakTranscriber();

    // Phoneme names with "_" between phonemes; the names of further clauses
    // follow after a blank.
    std::string Transcribe(const std::string& utf8Word);

    // The espeak-ng version in use, for the training report.
    static std::string Version();
};

} // namespace LtsTraining
