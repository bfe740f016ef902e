#include "tools/lts-check/held_out_score.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "dravik/shared/error/error.h"
#include "dravik/stages/correction/pronunciation/probability_lts.h"
#include "dravik/stages/correction/pronunciation/pronunciation_stage.h"
#include "platform/text/utf.h"

std::vector<std::string> SplitPhones(const std::string& phones) {
    std::vector<std::string> split;
    for (size_t i = 0; i < phones.size(); ++i) {
        if (i + 1 < phones.size() && phones[i + 1] == ':') {
            split.push_back(phones.substr(i, 2));
            ++i;
        } else {
            split.push_back(phones.substr(i, 1));
        }
    }
    return split;
}

size_t EditDistance(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

void PhoneErrors::Add(const std::string& reference, const std::string& guess) {
    const auto expected = SplitPhones(reference);
    const size_t distance = EditDistance(expected, SplitPhones(guess));
    errors += distance;
    phones += expected.size();
    exact += distance == 0 ? 1 : 0;
    ++words;
}

HeldOutScore ScoreHeldOut(Dravik::CProbabilityLTS& model, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    const Dravik::CPronunciationStage rules(false);
    HeldOutScore score;
    std::string line;
    while (std::getline(in, line)) {
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        const std::wstring word = kel::text::Utf8ToWide(line.substr(0, tab));
        const std::string reference = Dravik::CProbabilityLTS::UnitPhonesToLexicon(line.substr(tab + 1));
        const std::string spelled = rules.CorrectPhones(word);
        std::string predicted;
        try {
            predicted = model.Predict(word);
        } catch (const Dravik::CError&) {
            ++score.modelFailures;
            predicted = spelled;
        }
        score.model.Add(reference, predicted);
        score.rules.Add(reference, spelled);
        ++score.words;
    }
    return score;
}
