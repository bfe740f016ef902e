// The pauses a listener hears at punctuation, through the analysis tool with
// the shipped data: a comma, a colon and a semicolon pause alike, and a
// sentence ends in one pause of the end-of-sentence length, in every reading
// mode of the diphone voices; the eSpeak voice's text has nothing of its own
// at the end for eSpeak's sentence pause to add to.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testing/program_run.h"
#include "testing/scratch_dir.h"

namespace {

const std::string kAnalyze = DRAVIK_ANALYZE;

// "A good book is, he said: so be it; come. I went"
const char kText[] = "کتاب خوبی است، او گفت: باشد؛ بیا. رفتم";

struct Word {
    std::string text;
    std::string phones;
};

std::vector<Word> Analyze(const std::vector<std::string>& options) {
    kel::testing::ScratchDir dir {"pauses"};
    std::vector<std::string> args = options;
    args.push_back(kText);
    const kel::testing::ProgramRun run = kel::testing::RunProgram(kAnalyze, args, dir.Path());
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<Word> words;
    std::istringstream in(run.out);
    for (std::string row; std::getline(in, row);) {
        std::vector<std::string> fields;
        std::istringstream cells(row);
        for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
        if (fields.size() >= 4) words.push_back({fields[0], fields.size() > 4 ? fields[4] : ""});
    }
    return words;
}

// The silence after each word that says something: the pause lines from the
// end of its last phone to the next phone, summed. The 10 ms pause mode 4
// opens a sentence with is no pause a listener hears.
std::vector<std::pair<std::string, int>> PausesAfterWords(const std::vector<Word>& words) {
    std::vector<std::pair<std::string, int>> pauses;
    for (const Word& w : words) {
        for (size_t at = 0, end; (end = w.phones.find("\\r\\n", at)) != std::string::npos; at = end + 4) {
            std::istringstream line(w.phones.substr(at, end - at));
            std::string symbol;
            int ms = 0;
            line >> symbol >> ms;
            if (symbol == "_") {
                if (!pauses.empty() && ms >= 20) {
                    pauses.back().second += ms;
                }
            } else if (pauses.empty() || pauses.back().first != w.text) {
                pauses.push_back({w.text, 0});
            }
        }
    }
    return pauses;
}

TEST(Pauses, PunctuationPausesAlikeAndASentenceEndsInOnePause) {
    // Dalo's Global.dat: a phrase break 250 ms, a sentence's end 400 ms.
    const std::vector<std::pair<std::string, int>> expected = {
        {"کتاب", 0}, {"خوبی", 0}, {"است", 250}, {"او", 0}, {"گفت", 250},
        {"باشد", 250}, {"بیا", 400}, {"رفتم", 400}};
    const struct {
        const char* mode;
        std::vector<std::string> options;
    } modes[] = {
        {"predicted prosody (1)", {"--pipeline", "7"}},
        {"table durations (4)", {"--pipeline", "5"}},
        {"written (4)", {"--pipeline", "12"}},
    };
    for (const auto& m : modes) {
        SCOPED_TRACE(m.mode);
        EXPECT_EQ(PausesAfterWords(Analyze(m.options)), expected);
    }
}

TEST(Pauses, TheESpeakVoiceSaysNothingForTheMarks) {
    // The marks reach eSpeak as punctuation (the engine's text for eSpeak),
    // so the analysis gives them no phonemes of their own.
    for (const char* pipeline : {"2", "0"}) {
        SCOPED_TRACE(pipeline);
        for (const Word& w : Analyze({"--voice", "2", "--pipeline", pipeline})) {
            const bool mark = w.text == "،" || w.text == ":" || w.text == "؛" || w.text == ".";
            EXPECT_TRUE(!mark || w.phones.empty()) << w.text << ": " << w.phones;
        }
    }
}

} // namespace
