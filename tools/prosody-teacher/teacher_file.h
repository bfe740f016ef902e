#pragma once
// The teacher's timing, one line per word eSpeak spoke:
//   sent_id TAB start TAB length TAB mnemonic ms mnemonic ms ...
// start and length count characters of the sentence's text (start from 0);
// each phone's ms runs from its start to the next phone's (or pause's).
// Lines starting with "#" are comments.
#include <map>
#include <string>
#include <vector>

namespace ProsodyTeacher {

struct TeacherPhone {
    std::string mnemonic;
    int milliseconds = 0;
};

struct TeacherWord {
    int start = 0;
    int length = 0;
    std::vector<TeacherPhone> phones;
};

using TeacherSentence = std::vector<TeacherWord>;

std::string FormatTeacherLine(const std::string& sentId, const TeacherWord& word);

// Sentences by sent_id. Throws std::runtime_error naming the line of a
// malformed one.
std::map<std::string, TeacherSentence> ParseTeacherFile(const std::string& text);

} // namespace ProsodyTeacher
