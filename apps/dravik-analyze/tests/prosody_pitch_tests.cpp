// The pitch a listener hears from the shipped trees, read from the analysis
// tool's MBROLA lines: every line well formed and inside the voice's range, a
// statement falling to its end below its first accent, the same words as a
// question rising above it, Feru higher than Dalo and each voice about its
// mean, and a long paragraph leaving nothing in the log.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "testing/program_run.h"
#include "testing/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

const std::string kAnalyze = DRAVIK_ANALYZE;
const fs::path kRuntime = KELMORO_RUNTIME_DIR;

// Its first accent on the first word, the verb at the end.
const std::string kStatement = "کتابدار مهربان به ما گفت که این کتاب‌ها را تا پایان ماه آینده پس "
                               "بدهیم.";
const std::string kQuestion = "کتابدار مهربان به ما گفت که این کتاب‌ها را تا پایان ماه آینده پس "
                              "بدهیم؟";

struct Line {
    std::string symbol;
    int duration = 0;
    std::vector<int> pitch; // the Hz of its points
    std::string text;       // as written
};

struct Voice {
    double mean = 0;
    double deviation = 0;
};

Voice ReadVoice(const std::string& folder) {
    std::ifstream in(kRuntime / "voices" / folder / "Global.dat");
    Voice v;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("f0mean=", 0) == 0) v.mean = std::atof(line.c_str() + 7);
        if (line.rfind("f0std=", 0) == 0) v.deviation = std::atof(line.c_str() + 6);
    }
    return v;
}

bool IsVowel(const std::string& s) {
    return s == "a" || s == "a:" || s == "e" || s == "i" || s == "o" || s == "u" || s == "ow";
}

// The Persian words' lines, word by word.
std::vector<std::vector<Line>> Analyze(const std::string& text, int voice, const fs::path& scratch) {
    const kel::testing::ProgramRun run = kel::testing::RunProgram(
        kAnalyze, {"--voice", std::to_string(voice), "--pipeline", "2", text}, scratch);
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<std::vector<Line>> words;
    std::istringstream rows(run.out);
    for (std::string row; std::getline(rows, row);) {
        std::vector<std::string> fields;
        std::istringstream cells(row);
        for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
        if (fields.size() != 5 || fields[1] != "1065") continue;
        std::vector<Line> lines;
        for (size_t at = 0, end; (end = fields[4].find("\\r\\n", at)) != std::string::npos; at = end + 4) {
            Line line;
            line.text = fields[4].substr(at, end - at);
            std::istringstream in(line.text);
            in >> line.symbol >> line.duration;
            for (int where = 0, hz = 0; in >> where >> hz;) line.pitch.push_back(hz);
            lines.push_back(line);
        }
        words.push_back(lines);
    }
    return words;
}

std::vector<Line> Vowels(const std::vector<Line>& word) {
    std::vector<Line> out;
    for (const Line& l : word)
        if (IsVowel(l.symbol)) out.push_back(l);
    return out;
}

// The vowels of the first word that has any, and the sentence's last vowel.
std::vector<Line> FirstWordsVowels(const std::vector<std::vector<Line>>& words) {
    for (const auto& word : words)
        if (!Vowels(word).empty()) return Vowels(word);
    return {};
}

Line LastVowel(const std::vector<std::vector<Line>>& words) {
    for (auto word = words.rbegin(); word != words.rend(); ++word)
        if (!Vowels(*word).empty()) return Vowels(*word).back();
    return {};
}

int Highest(const std::vector<Line>& lines) {
    int high = 0;
    for (const Line& l : lines)
        for (int hz : l.pitch) high = std::max(high, hz);
    return high;
}

TEST(ProsodyPitch, StatementsFallAndQuestionsRiseWithinTheVoice) {
    kel::testing::ScratchDir dir {"shipped-pitch"};
    const std::regex form("(_|\\?|[a-z]:?|ow) [0-9]+( 1 [0-9]+ 100 [0-9]+| 15 [0-9]+( 50 [0-9]+( 85 [0-9]+)?)?) ");
    double average[2] = {0, 0};
    for (int voice : {0, 1}) {
        const Voice v = ReadVoice(voice == 0 ? "dalo" : "feru");
        ASSERT_GT(v.deviation, 0);
        const int low = static_cast<int>(std::trunc(v.mean - 2 * v.deviation));
        const int high = static_cast<int>(std::trunc(v.mean + 2 * v.deviation));
        const auto statement = Analyze(kStatement, voice, dir.Path());
        const auto question = Analyze(kQuestion, voice, dir.Path());
        ASSERT_GE(statement.size(), 14u);
        ASSERT_EQ(statement.size(), question.size());

        double sum = 0;
        int count = 0;
        for (const auto* words : {&statement, &question})
            for (const auto& word : *words)
                for (const Line& l : word) {
                    EXPECT_TRUE(std::regex_match(l.text, form)) << l.text;
                    for (int hz : l.pitch) {
                        EXPECT_GE(hz, low) << l.text;
                        EXPECT_LE(hz, high) << l.text;
                        if (l.symbol != "_") sum += hz, ++count;
                    }
                }
        average[voice] = sum / count;
        std::cout << (voice ? "Feru" : "Dalo") << ": average " << average[voice] << " Hz over " << count << " points\n";
        EXPECT_NEAR(average[voice], v.mean, v.deviation);

        // The statement's first accent and its end.
        const int peak = Highest(FirstWordsVowels(statement));
        const Line last = LastVowel(statement);
        const Line asked = LastVowel(question);
        std::cout << "  first accent " << peak << " Hz; last vowel " << last.text << "; as a question " << asked.text
                  << "\n";
        EXPECT_LT(Highest({last}), peak);
        ASSERT_FALSE(last.pitch.empty());
        ASSERT_FALSE(asked.pitch.empty());
        EXPECT_GT(asked.pitch.back(), last.pitch.back());
        EXPECT_GT(asked.pitch.back(), asked.pitch.front()); // a rise
        EXPECT_LT(last.pitch.back(), last.pitch.front());   // a fall
    }
    EXPECT_GT(average[1], average[0]);
}

TEST(ProsodyPitch, AParagraphOfTwoHundredWordsLeavesNoLinesInTheLog) {
    kel::testing::ScratchDir dir {"pitch-log"};
    const char* saved = std::getenv("TMPDIR");
    const std::string keep = saved ? saved : "";
    setenv("TMPDIR", dir.Path().c_str(), 1);
    const std::string sentences[] = {
        "امروز صبح با دوستم به کتابخانهٔ بزرگ شهر رفتیم و چند کتاب تازه دربارهٔ تاریخ ایران گرفتیم.",
        "آنجا کتاب‌های زیادی دیدیم، اما وقت کافی نداشتیم.",
        "دوستم پرسید: آیا فردا هم می‌آیی؟",
        "گفتم بله، حتماً می‌آیم و این بار زودتر از خانه بیرون "
        "می‌آیم.",
        "هوا سرد بود و باران آرامی روی خیابان‌های قدیمی شهر می‌بارید، ولی ما خوشحال "
        "بودیم.",
        "در راه بازگشت، نان تازه و پنیر خریدیم و به خانه برگشتیم.",
        "مادرم چای داغ درست کرده بود و همه با هم نشستیم و از سفر تابستانی به شیراز گفتیم.",
    };
    std::string paragraph;
    for (int round = 0; round < 3; ++round)
        for (const std::string& s : sentences) paragraph += s + " ";
    const kel::testing::ProgramRun run = kel::testing::RunProgram(kAnalyze, {"--pipeline", "2", paragraph}, dir.Path());
    if (saved)
        setenv("TMPDIR", keep.c_str(), 1);
    else
        unsetenv("TMPDIR");
    ASSERT_EQ(run.status, 0) << run.err;
    int words = 0;
    std::istringstream rows(run.out);
    for (std::string row; std::getline(rows, row);)
        if (row.find("\t1065\t") != std::string::npos && row.find(" 15 ") != std::string::npos) ++words;
    EXPECT_GE(words, 200);
    // The log file holds its byte-order mark and nothing else: no note of a
    // sample outside the curve, let alone one per sample.
    const std::string log = kel::testing::Slurp(dir.Path() / "_DravikLogger.txt");
    EXPECT_EQ(log, std::string("\xFF\xFE")) << log.size() << " bytes";
}

} // namespace
