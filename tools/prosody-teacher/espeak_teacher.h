#pragma once
// The teacher: eSpeak's Persian voice reads a sentence, and its phoneme
// events give each phone's start in the audio. This program owns eSpeak for
// its whole run (it is no engine and shares the process with none).
#include <string>

#include "tools/prosody-teacher/teacher_file.h"

namespace ProsodyTeacher {

class EspeakTeacher {
public:
    // Starts eSpeak with its own data and the Persian voice at its default
    // rate; throws std::runtime_error when it cannot.
    EspeakTeacher();
    EspeakTeacher(const EspeakTeacher&) = delete;
    EspeakTeacher& operator=(const EspeakTeacher&) = delete;

    // The words of one sentence (UTF-8) with their phones' durations. Throws
    // std::runtime_error when eSpeak refuses the text.
    TeacherSentence Speak(const std::string& sentence);
};

} // namespace ProsodyTeacher
