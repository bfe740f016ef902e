#pragma once
// Lines the teacher's phones up with the library's, word by word.
//
// The library's words are grouped by their source offset (the words a number
// or a split clitic becomes share their written word's offset); a group owns
// the teacher's words that start between its offset and the next group's.
// The group aligns when every teacher phone, mapped to our codes, matches one
// of the group's phones in order, and the phones left over are ones eSpeak
// does not write: a glottal stop, the glide between two vowels, or the ezafe
// vowel (with its glide) at the group's end. A later word that starts inside
// one the teacher spoke (a clitic split off its host) joins the group before. The matched phones take the teacher's durations; a group that
// does not align gives none.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/prosody-teacher/teacher_file.h"

namespace ProsodyTeacher {

struct LibraryWord {
    int32_t offset = -1; // in the sentence's text; -1 unknown
    std::string phones;  // one code per phoneme, pauses included
    bool spoken = false; // a phoneme of it has its duration predicted
};

struct AlignmentResult {
    // Per library word, per phoneme: the teacher's ms, or -1.
    std::vector<std::vector<int>> milliseconds;
    size_t groups = 0; // groups with a predicted phoneme
    size_t alignedGroups = 0;
    // Why groups failed, for the report: "unknown mnemonic", "phones differ",
    // "no teacher word".
    std::map<std::string, size_t> failures;
};

AlignmentResult AlignWords(const std::vector<LibraryWord>& words, const TeacherSentence& teacher);

} // namespace ProsodyTeacher
