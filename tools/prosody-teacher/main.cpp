// prosody-teacher: the training text of the duration trees and the teacher's
// timing of it.
//
//   prosody-teacher select CORPUS WRITTEN OUT
//       Writes the training text: the sentences of the tagged corpus that fit
//       (see training_text.h), then the project's own sentences in WRITTEN.
//   prosody-teacher speak SENTENCES OUT
//       Has eSpeak's Persian voice read every sentence and writes the
//       duration of every phone it spoke (see teacher_file.h).
//
// The same input always gives the same file. Exit status: 0 done, 1 a fault,
// 2 the command line is wrong.
#include <espeak-ng/speak_lib.h>

#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "tools/prosody-teacher/espeak_teacher.h"
#include "tools/prosody-teacher/teacher_file.h"
#include "tools/prosody-teacher/training_text.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

int Select(const std::string& corpus, const std::string& written, const std::string& out) {
    using namespace ProsodyTeacher;
    const auto sentences = SelectSentences(ReadFile(corpus), ReadFile(written), Selection {});
    size_t heldOut = 0;
    for (const TrainingSentence& s : sentences) heldOut += s.heldOut ? 1 : 0;
    WriteFile(out, "# The duration trees' training text: id TAB text. Made by prosody-teacher select\n"
                   "# from data/pos/corpus.txt and data/prosody/written.txt; see data/prosody/README.md.\n" +
                       FormatTrainingText(sentences));
    std::cout << sentences.size() << " sentences, " << heldOut << " of them held out\n";
    return 0;
}

int Speak(const std::string& sentencesPath, const std::string& out) {
    using namespace ProsodyTeacher;
    const auto sentences = ParseTrainingText(ReadFile(sentencesPath));
    EspeakTeacher teacher;
    const char* version = espeak_Info(nullptr);
    std::string text = std::string("# Phone durations of eSpeak NG ") + (version ? version : "?") +
                       ", Persian voice, rate 175 (espeak-ng's Persian data, GPL-3.0-or-later).\n"
                       "# sent_id TAB start TAB length TAB mnemonic ms ...; made by prosody-teacher speak.\n";
    size_t words = 0;
    for (const TrainingSentence& s : sentences)
        for (const TeacherWord& w : teacher.Speak(s.text)) {
            text += FormatTeacherLine(s.id, w) + '\n';
            ++words;
        }
    WriteFile(out, text);
    std::cout << sentences.size() << " sentences, " << words << " words spoken\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    try {
        if (command == "select" && argc == 5) return Select(argv[2], argv[3], argv[4]);
        if (command == "speak" && argc == 4) return Speak(argv[2], argv[3]);
    } catch (const std::exception& error) {
        std::cerr << "prosody-teacher: " << error.what() << "\n";
        return 1;
    }
    std::cerr << "usage: prosody-teacher select CORPUS WRITTEN OUT\n"
                 "       prosody-teacher speak SENTENCES OUT\n";
    return 2;
}
