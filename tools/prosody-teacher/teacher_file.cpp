#include "tools/prosody-teacher/teacher_file.h"

#include <sstream>
#include <stdexcept>

#include "platform/text/numbers.h"
#include "platform/text/split.h"

namespace ProsodyTeacher {
namespace {

int Number(const std::string& text, int low, int lineNumber) {
    const auto value = kel::text::ToInteger(text);
    if (!value || *value < low || *value > 1000000)
        throw std::runtime_error("teacher line " + std::to_string(lineNumber) + ": \"" + text + "\" is no count");
    return static_cast<int>(*value);
}

} // namespace

std::string FormatTeacherLine(const std::string& sentId, const TeacherWord& word) {
    std::string line = sentId + '\t' + std::to_string(word.start) + '\t' + std::to_string(word.length) + '\t';
    for (size_t i = 0; i < word.phones.size(); ++i)
        line += (i ? " " : "") + word.phones[i].mnemonic + ' ' + std::to_string(word.phones[i].milliseconds);
    return line;
}

std::map<std::string, TeacherSentence> ParseTeacherFile(const std::string& text) {
    std::map<std::string, TeacherSentence> sentences;
    std::stringstream in(text);
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> parts = kel::text::Split(line, '\t');
        if (parts.size() != 4 || parts[0].empty())
            throw std::runtime_error("teacher line " + std::to_string(lineNumber) +
                                     ": sent_id, start, length and phones, tab-separated");
        TeacherWord word;
        word.start = Number(parts[1], 0, lineNumber);
        word.length = Number(parts[2], 0, lineNumber);
        const std::vector<std::string> tokens = kel::text::Split(parts[3], ' ');
        if (tokens.size() % 2 != 0)
            throw std::runtime_error("teacher line " + std::to_string(lineNumber) + ": a phone without its ms");
        for (size_t i = 0; i < tokens.size(); i += 2)
            word.phones.push_back({tokens[i], Number(tokens[i + 1], 0, lineNumber)});
        sentences[parts[0]].push_back(std::move(word));
    }
    return sentences;
}

} // namespace ProsodyTeacher
