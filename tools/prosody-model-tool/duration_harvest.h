#pragma once
// The samples the duration trees learn from: every phone the teacher timed,
// with the features the library's own duration step computed for it.
//
// Each sentence of the training text is analysed as the engine analyses it
// (pipeline flags 6); the library's words are lined up with the teacher's
// word by word (tools/prosody-teacher/word_alignment.h), and each phoneme the
// teacher timed becomes a sample.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "dravik/stages/prosody/duration/duration_features.h"
#include "tools/prosody-model-tool/text_run.h"
#include "tools/prosody-teacher/teacher_file.h"
#include "tools/prosody-teacher/training_text.h"

namespace prosody_models {

struct DurationSample {
    std::string sentenceId;
    bool heldOut = false;
    // As the dump prints them: the sentence the library cut, from 0 within
    // the training sentence; the word and phoneme within it.
    int utterance = 0;
    size_t word = 0;
    std::string text;
    size_t phoneme = 0;
    std::string symbol;
    int tree = 0;            // 1 the consonant tree, 2 the vowel tree
    int libraryDuration = 0; // ms, from the voice's own trees
    nsDSP::DurationVector features {};
    float mean = 0.0f; // the phone's statistics as the voice uses them
    float deviation = 0.0f;
    int teacher = 0;     // ms
    double target = 0.0; // the teacher's ms at the voice's own tempo, at least 20 (MatchTempo)

    double Score() const { return (target - mean) / deviation; }
};

struct AlignmentCount {
    size_t words = 0; // word groups with a predicted phoneme
    size_t aligned = 0;
    std::map<std::string, size_t> failures;
};

struct Harvest {
    std::vector<DurationSample> samples;
    AlignmentCount training;
    AlignmentCount heldOut;
};

// Throws std::runtime_error when the voice has no duration trees.
Harvest HarvestDurations(TextRun& run, const std::vector<ProsodyTeacher::TrainingSentence>& sentences,
                         const std::map<std::string, ProsodyTeacher::TeacherSentence>& teacher);

// The trees learn the teacher's timing, not its rate: every sample's target
// is its teacher's ms times one factor, raised to 20 ms where shorter; the
// factor makes the training samples' targets add up to their phones' means
// (the voice's own tempo, which Duration.dat and Global.dat set), the raised
// ones included. Returns the factor.
double MatchTempo(std::vector<DurationSample>& samples);

// The teacher's Persian voice times a stressed vowel shorter than the same
// vowel unstressed; Persian draws it out. The training samples' stressed
// vowels, and those of a phrase's last syllable, are lengthened and the other
// vowels shortened by one pair of factors, `contrast` apart, that keeps the
// vowels' total time (so the tempo stays the voice's). Held-out samples keep
// the teacher's timing, so the trees are still judged against it. Returns the
// two factors.
// Where the duration feature of that name (as the tree sources write it)
// lies in a sample's vector.
size_t DurationFeatureAt(std::string_view name);

struct StressFactors {
    double stressed = 1.0;
    double unstressed = 1.0;
};
StressFactors DrawOutStressedVowels(std::vector<DurationSample>& samples, double contrast);

// One line: the sentence's id, then the columns of the dump's duration line
// (utterance, word, text, phoneme, symbol, tree, duration, D0 ... D45), then
// the teacher's ms.
std::string FormatSample(const DurationSample& sample);

} // namespace prosody_models
