#include "tools/prosody-teacher/training_text.h"

#include <set>
#include <sstream>
#include <stdexcept>

#include "platform/text/split.h"
#include "tools/ud-convert/held_out_split.h"

namespace ProsodyTeacher {
namespace {

bool IsMarkTag(const std::string& tag) { return tag == "[S]" || tag == "[C]" || tag == "[P]"; }

bool HasLatinLetter(const std::string& text) {
    for (char c : text)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    return false;
}

} // namespace

std::string SentIdOf(const std::string& id) {
    const size_t colon = id.rfind(':');
    return colon == std::string::npos ? id : id.substr(colon + 1);
}

std::vector<TrainingSentence> ParseTrainingText(const std::string& text) {
    std::vector<TrainingSentence> sentences;
    std::set<std::string> ids;
    std::stringstream in(text);
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const size_t tab = line.find('\t');
        if (tab == 0 || tab == std::string::npos || tab + 1 == line.size())
            throw std::runtime_error("sentence line " + std::to_string(lineNumber) + ": sent_id TAB text");
        TrainingSentence s {line.substr(0, tab), line.substr(tab + 1), false};
        if (!ids.insert(s.id).second)
            throw std::runtime_error("sentence line " + std::to_string(lineNumber) + ": sent_id " + s.id + " again");
        s.heldOut = HeldOutSplit::IsHeldOut(SentIdOf(s.id));
        sentences.push_back(std::move(s));
    }
    return sentences;
}

std::string FormatTrainingText(const std::vector<TrainingSentence>& sentences) {
    std::string text;
    for (const TrainingSentence& s : sentences) text += s.id + '\t' + s.text + '\n';
    return text;
}

std::vector<TrainingSentence> SelectSentences(const std::string& corpus, const std::string& written,
                                              const Selection& selection) {
    std::vector<TrainingSentence> chosen;
    std::stringstream in(corpus);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> columns = kel::text::Split(line, '\t');
        if (columns.size() != 3) continue;
        const std::string sentId(HeldOutSplit::TrimSentId(columns[1]));
        std::string text;
        size_t words = 0;
        for (const std::string& token : kel::text::Split(columns[2], ' ')) {
            const size_t slash = token.rfind('/');
            if (token.empty() || slash == 0 || slash == std::string::npos) continue;
            if (!IsMarkTag(token.substr(slash + 1))) ++words;
            text += (text.empty() ? "" : " ") + token.substr(0, slash);
        }
        if (words < selection.minWords || words > selection.maxWords || HasLatinLetter(text)) continue;
        // The held-out rule takes the hashes 0 to 14 modulo 100; a second
        // draw from the same hash, one level up, thins both parts.
        const uint32_t draw = HeldOutSplit::Fnv1a32(sentId) / 100 % 100;
        const bool heldOut = HeldOutSplit::IsHeldOut(sentId);
        if (draw >= (heldOut ? selection.heldOutPercent : selection.trainingPercent)) continue;
        chosen.push_back({columns[0] + ':' + sentId, text, heldOut});
    }
    for (TrainingSentence& s : ParseTrainingText(written)) chosen.push_back(std::move(s));
    return chosen;
}

} // namespace ProsodyTeacher
