// The durations a reader hears, measured on a fixed paragraph through the
// analysis tool with the shipped data: with neutral duration trees every phone
// keeps its mean; with the shipped trees phrase ends and stressed vowels are
// drawn out while the paragraph keeps about the length of the table
// durations; the eSpeak voice marks the drawn-out vowels in a form that
// espeak-ng reads back as written.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "testing/program_output.h"
#include "testing/program_run.h"
#include "testing/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

const std::string kAnalyze = DRAVIK_ANALYZE;
const std::string kModelTool = PROSODY_MODEL_TOOL;
const fs::path kRuntime = KELMORO_RUNTIME_DIR;

// Statements, a question, commas and a colon; long and short vowels in
// stressed, unstressed and phrase-final syllables.
const char kParagraph[] =
    "امروز صبح با دوستم به کتابخانهٔ بزرگ شهر رفتیم. آنجا کتاب‌های زیادی دربارهٔ تاریخ ایران دیدیم، اما "
    "وقت "
    "کافی نداشتیم. دوستم پرسید: آیا فردا هم می‌آیی؟ گفتم بله، حتماً می‌آیم. هوا سرد بود و باران می‌بارید، "
    "ولی "
    "ما خوشحال بودیم. در راه بازگشت، نان تازه خریدیم و به خانه برگشتیم. مادرم چای درست کرده بود و همه با هم "
    "نشستیم.";

struct Line {
    std::string symbol;
    int duration;
};

struct Word {
    std::string text;
    int language;
    std::string phones;
    std::vector<Line> lines; // the phones read as MBROLA lines
};

std::vector<Line> ReadLines(const std::string& phones) {
    std::vector<Line> lines;
    size_t at = 0;
    for (size_t end; (end = phones.find("\\r\\n", at)) != std::string::npos; at = end + 4) {
        std::istringstream in(phones.substr(at, end - at));
        Line line;
        if (in >> line.symbol >> line.duration) lines.push_back(line);
    }
    return lines;
}

std::vector<Word> Analyze(std::vector<std::string> args, const fs::path& scratch) {
    args.push_back(kParagraph);
    const kel::testing::ProgramRun run = kel::testing::RunProgram(kAnalyze, args, scratch);
    EXPECT_EQ(run.status, 0) << run.err;
    std::vector<Word> words;
    std::istringstream in(run.out);
    for (std::string row; std::getline(in, row);) {
        if (row.empty()) continue;
        std::vector<std::string> fields;
        std::istringstream cells(row);
        for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
        fields.resize(5);
        words.push_back({fields[0], std::atoi(fields[1].c_str()), fields[4], ReadLines(fields[4])});
    }
    return words;
}

// The MBROLA names of the phones, in phone-table order.
const char* const kSymbols[] = {
    "_", "?", "a", "a:", "b", "c:", "d", "e", "f",  "g", "g:", "h", "i", "j:", "k", "c", "l",
    "m", "n", "o", "ow", "p", "q",  "r", "s", "s:", "t", "u",  "v", "x", "y",  "z", "z:"};
bool IsVowel(const std::string& s) {
    return s == "a" || s == "a:" || s == "e" || s == "i" || s == "o" || s == "u" || s == "ow";
}

int Total(const std::vector<Word>& words, bool pauses) {
    int total = 0;
    for (const Word& w : words)
        for (const Line& l : w.lines)
            if (pauses || l.symbol != "_") total += l.duration;
    return total;
}

TEST(ProsodyParagraph, NeutralDurationTreesGiveEveryPhoneItsMean) {
    kel::testing::ScratchDir dir {"neutral-paragraph"};
    // The shipped resources, with two voices whose trees answer 0 everywhere.
    fs::copy_file(kRuntime / "settings.xml", dir.Path() / "settings.xml");
    for (const auto& entry : fs::directory_iterator(kRuntime))
        if (entry.is_regular_file() && entry.path().extension() != ".so" && entry.path().filename() != "settings.xml")
            fs::create_symlink(entry.path(), dir.Path() / entry.path().filename());
    std::string durations;
    std::map<std::string, double> means;
    for (int row = 0; row < 33; ++row) {
        const double mean = 50.7 + 2 * row; // whole and fractional parts both count
        means[kSymbols[row]] = mean;
        durations += std::string(1, "_?aAbcdefgGhijkKlmnowpqrsStuvxyzZ"[row]) + " " + std::to_string(mean) + " 13\n";
    }
    for (const char* voice : {"dalo", "feru"}) {
        const fs::path folder = dir.Path() / "voices" / voice;
        fs::create_directories(folder);
        std::ofstream(folder / "Duration.dat") << durations;
        fs::copy_file(kRuntime / "voices" / voice / "Global.dat", folder / "Global.dat");
        for (const char* tree : {"Duration1.mdl", "Duration2.mdl"})
            ASSERT_EQ(
                kel::testing::RunProgram(kModelTool, {"leaf", "duration", "0", (folder / tree).string()}, dir.Path())
                    .status,
                0);
        ASSERT_EQ(kel::testing::RunProgram(kModelTool, {"leaf", "pitch-set", folder.string()}, dir.Path()).status, 0);
    }

    const std::vector<Word> words = Analyze({"--settings", (dir.Path() / "settings.xml").string(), "--pipeline", "2"},
                                            dir.Path());
    int phones = 0;
    for (const Word& w : words) {
        if (w.language != 1065) continue;
        for (size_t i = 0; i < w.lines.size(); ++i) {
            const Line& l = w.lines[i];
            if (l.symbol == "_") continue;
            // The glottal stop written before a vowel after a vowel or a pause.
            const bool beforeVowel = i + 1 < w.lines.size() && IsVowel(w.lines[i + 1].symbol);
            if (l.symbol == "?" && l.duration == 40 && beforeVowel) continue;
            ASSERT_TRUE(means.count(l.symbol)) << w.text << ": " << l.symbol;
            EXPECT_EQ(l.duration, static_cast<int>(std::trunc(means[l.symbol]))) << w.text << ": " << l.symbol;
            ++phones;
        }
    }
    EXPECT_GT(phones, 250);
}

// Mean duration of the lists' values, weighted so that each vowel of `sample`
// is compared with the same vowel in `reference`: the sum over sample divided
// by the sum of the reference means of the same vowels.
using Durations = std::map<std::string, std::vector<int>>;

double Ratio(const Durations& sample, const Durations& reference) {
    double got = 0;
    double base = 0;
    for (const auto& [vowel, values] : sample) {
        const auto other = reference.find(vowel);
        if (other == reference.end() || other->second.empty()) continue;
        double mean = 0;
        for (int v : other->second) mean += v;
        mean /= static_cast<double>(other->second.size());
        for (int v : values) {
            got += v;
            base += mean;
        }
    }
    return base > 0 ? got / base : 0.0;
}

// Whether each vowel of an eSpeak form is stressed, in order.
std::vector<bool> StressOfVowels(const std::string& form) {
    std::vector<bool> out;
    bool stressed = false;
    for (size_t i = 0; i < form.size(); ++i) {
        const char c = form[i];
        if (c == '\'') {
            stressed = true;
        } else if (std::string("aAeiou").find(c) != std::string::npos) {
            out.push_back(stressed);
            stressed = false;
            if (c == 'o' && form.compare(i + 1, 1, "w") == 0) {
                ++i;
            } else if (c == 'o' && form.compare(i + 1, 2, ":w") == 0) {
                i += 2;
            }
        }
    }
    return out;
}

TEST(ProsodyParagraph, ShippedTreesDrawOutPhraseEndsAndStressedVowels) {
    kel::testing::ScratchDir dir {"shipped-paragraph"};
    const std::vector<Word> predicted = Analyze({"--voice", "0", "--pipeline", "2"}, dir.Path());
    const std::vector<Word> table = Analyze({"--voice", "0", "--pipeline", "0"}, dir.Path());
    const std::vector<Word> forms = Analyze({"--voice", "2", "--pipeline", "2"}, dir.Path());
    ASSERT_EQ(predicted.size(), forms.size());

    Durations final, other, stressed, unstressed;
    for (size_t k = 0; k < predicted.size(); ++k) {
        const Word& w = predicted[k];
        if (w.language != 1065 || w.lines.empty()) continue;
        for (const Line& l : w.lines) {
            if (l.symbol == "_") continue;
            EXPECT_TRUE(l.duration >= 20 && l.duration <= 400) << w.text << ": " << l.symbol << " " << l.duration;
        }
        std::vector<const Line*> vowels;
        for (const Line& l : w.lines)
            if (IsVowel(l.symbol)) vowels.push_back(&l);
        const std::vector<bool> stress = StressOfVowels(forms[k].phones);
        ASSERT_EQ(stress.size(), vowels.size()) << w.text << " " << forms[k].phones;
        // A phrase's last word ends with the pause of its break.
        const bool phraseEnd = w.lines.back().symbol == "_" && w.lines.back().duration >= 250;
        for (size_t v = 0; v < vowels.size(); ++v) {
            if (phraseEnd && v + 1 == vowels.size()) {
                final[vowels[v]->symbol].push_back(vowels[v]->duration);
                continue;
            }
            other[vowels[v]->symbol].push_back(vowels[v]->duration);
            (stress[v] ? stressed : unstressed)[vowels[v]->symbol].push_back(vowels[v]->duration);
        }
    }
    const double phraseFinal = Ratio(final, other);
    const double stress = Ratio(stressed, unstressed);
    const double total = static_cast<double>(Total(predicted, true)) / Total(table, true);
    const double speech = static_cast<double>(Total(predicted, false)) / Total(table, false);
    std::cout << "phrase-final vowels / the same vowels elsewhere: " << phraseFinal << "\n"
              << "stressed vowels / the same vowels unstressed: " << stress << "\n"
              << "paragraph, predicted / table durations: " << total << " (" << Total(predicted, true) << " ms / "
              << Total(table, true) << " ms); without pauses " << speech << "\n";
    EXPECT_GE(phraseFinal, 1.2);
    EXPECT_GT(stress, 1.0);
    EXPECT_NEAR(total, 1.0, 0.15);
}

TEST(ProsodyParagraph, AVoiceStartedWithPredictedProsodySpeaksAsLongAsWithTableDurations) {
    // The flags a diphone voice starts with under predicted prosody (6) and
    // without it (4): the trees and pauses may reshape the paragraph, not
    // change its tempo.
    kel::testing::ScratchDir dir {"started-paragraph"};
    for (const char* voice : {"0", "1"}) {
        const double predicted = Total(Analyze({"--voice", voice, "--pipeline", "6"}, dir.Path()), true);
        const double table = Total(Analyze({"--voice", voice, "--pipeline", "4"}, dir.Path()), true);
        ASSERT_GT(table, 0.0);
        std::cout << "voice " << voice << ", mode 6 / mode 4 durations: " << predicted / table << "\n";
        EXPECT_NEAR(predicted / table, 1.0, 0.15) << "voice " << voice;
    }
}

TEST(ProsodyParagraph, TheEspeakVoiceMarksDrawnOutVowelsThatEspeakReadsBack) {
    if (!kel::testing::ProgramOutput("espeak-ng", {"--version"})) GTEST_SKIP() << "espeak-ng is not installed";
    kel::testing::ScratchDir dir {"espeak-paragraph"};
    const std::vector<Word> forms = Analyze({"--voice", "2", "--pipeline", "2"}, dir.Path());
    std::set<std::string> seen;
    int marked = 0;
    for (const Word& w : forms) {
        if (w.language != 1065 || w.phones.empty() || !seen.insert(w.phones).second) continue;
        if (w.phones.find(':') != std::string::npos) ++marked;
        std::optional<std::string> read = kel::testing::ProgramOutput("espeak-ng",
                                                                      {"-v", "fa", "-q", "-x", "[[" + w.phones + "]]"});
        ASSERT_TRUE(read) << w.phones;
        while (!read->empty() && (read->back() == '\n' || read->back() == ' ')) read->pop_back();
        while (!read->empty() && read->front() == ' ') read->erase(0, 1);
        // Without a stress mark of its own, espeak-ng puts one where it likes.
        if (w.phones.find('\'') == std::string::npos) std::erase(*read, '\'');
        EXPECT_EQ(*read, w.phones) << w.text;
    }
    // Every phrase ends in a drawn-out vowel.
    EXPECT_GE(marked, 10);
}

} // namespace
