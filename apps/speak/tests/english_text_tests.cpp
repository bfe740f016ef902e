// English in the text, as speak's user meets it on every voice: dotted
// letters and long words through eSpeak, text that only looks like visual
// order, letters of other Latin alphabets, English inside Persian speech, a
// NUL, a UTF-16 file, and no word of the libraries on standard error.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "apps/speak/tests/speak_run.h"
#include "engines/sembrel/eloquence/tests/eci_call_log.h"
#include "platform/mbrola/tests/audio_measure.h"
#include "testing/repeat.h"
#include "testing/scratch_dir.h"

using speak_test::ProgramRun;
using speak_test::RunIn;

namespace {

using kel::testing::Repeat;

class EnglishText : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(RunIn(dir, SPEAK_SETUP_PROGRAM).status, 0); }

    struct Result {
        ProgramRun run;
        size_t audioBytes = 0;
        std::string events;
    };

    // speak with the text in a file (the bytes as they stand) and options.
    Result Speak(const std::string& voice, const std::string& text, const std::string& options = "") {
        dir.Write("text", text);
        const std::string wav = (dir.Path() / "out.wav").string();
        const std::string events = (dir.Path() / "events.tsv").string();
        Result r;
        r.run = RunIn(dir, std::string(SPEAK_PROGRAM) + " --voice " + voice + " " + options + " -f '" +
                               (dir.Path() / "text").string() + "' -o '" + wav + "' --events '" + events + "'");
        const std::string audio = dir.Read("out.wav");
        r.audioBytes = audio.size() > 44 ? audio.size() - 44 : 0;
        r.events = dir.Read("events.tsv");
        return r;
    }

    // The texts the English voice was given, as the stand-in's log quotes them.
    std::vector<std::string> EnglishTexts(const char* prefix) const {
        std::vector<std::string> texts;
        for (const std::string& line : eci.Lines(prefix)) {
            const size_t open = line.find('"');
            texts.push_back(line.substr(open + 1, line.rfind('"') - open - 1));
        }
        return texts;
    }

    kel::testing::ScratchDir dir {"speak-english-text"};
    sembrel_test::EciCallLog eci {"speak-english-text-eci"};
};

// espeak-ng aborts on some 85 letters of dotted abbreviations in one request,
// and long words of every shape reach it. Each text is heard whole, nothing
// said on standard error: twice the repeats give about twice the audio.
TEST_F(EnglishText, DottedAndLongEnglishWordsAreSpokenWholeByTheEspeakVoice) {
    const struct Row {
        const char* name;
        std::string before, unit, after;
        size_t repeats;
        const char* options;
    } rows[] = {
        {"x.y.z.", "", "x.y.z.", "", 40, ""},
        {"a.", "", "a.", "", 100, ""},
        {"e.g.", "", "e.g.", "", 50, ""},
        {"U.S. with blanks", "", "U.S. ", "", 50, ""},
        {"a.b., with clause marks", "", "a.b., ", "", 50, ""},
        {"after a Persian word", "سلام ", "a.", "", 100, ""},
        {"two-byte letters", "", "é.", "", 60, ""},
        {"in SAPI XML", "<bookmark mark='1'/><emph>", "x.y.z.", "</emph>", 40, "--xml"},
        {"spelled", "<spell>", "a.", "</spell>", 100, "--xml"},
        {"letters only", "", "abcdefghij", "", 100, ""},
        {"digits", "", "1234567890", "", 100, ""},
        {"letters and digits", "", "a1b2c3", "", 100, ""},
        {"an address", "https://www.", "example.", "com/", 50, ""},
        {"Persian and English", "", "سلامhello", "", 50, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        size_t bytes[2] = {};
        for (size_t twice = 1; twice <= 2; ++twice) {
            const Result r = Speak("ESpeak", row.before + Repeat(row.unit, row.repeats * twice) + row.after,
                                   row.options);
            EXPECT_EQ(r.run.status, 0) << r.run.out.substr(0, 300);
            EXPECT_EQ(r.run.out, "");
            bytes[twice - 1] = r.audioBytes;
        }
        EXPECT_GT(bytes[0], 22050u) << "half a second at least";
        EXPECT_GT(static_cast<double>(bytes[1]), 1.6 * static_cast<double>(bytes[0]));
    }
}

// The byte-order mark (U+FEFF), the rial sign and the ornate parentheses are
// in the Arabic presentation blocks but no sign of visual order: English
// words beside them are read in their order.
TEST_F(EnglishText, EnglishWordsBesideSymbolsOfThePresentationBlocksAreReadInOrder) {
    const struct Row {
        std::string text;
        std::vector<std::string> english;
    } rows[] = {
        {"alpha\xEF\xBB\xBF"
         "beta gamma",
         {"alphabeta ", "gamma "}},
        {"It costs 500 \xEF\xB7\xBC today", {"It ", "costs ", "500 ", "today "}},
        {"see \xEF\xB4\xBEthe book\xEF\xB4\xBF now", {"see ", "the ", "book ", "now "}},
        // Two files that each begin with a byte-order mark, one after the other.
        {"\xEF\xBB\xBF"
         "first file\n\xEF\xBB\xBF"
         "second file\n",
         {"first ", "file ", "second ", "file "}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        eci.Clear();
        const Result r = Speak("Dalo", row.text);
        EXPECT_EQ(r.run.status, 0) << r.run.out;
        EXPECT_EQ(EnglishTexts("eciAddText "), row.english);
    }
}

// What flite, the English voice's synthesizer, says: ASCII letters alone.
TEST_F(EnglishText, LettersOfOtherLatinAlphabetsReachTheEnglishVoiceAsTheirBaseLetters) {
    const std::string text = "Erdoğan Dvořák İstanbul Łódź œuvre wor\xCC\x81ld Việt straße café ☺";
    const std::string said = "Erdogan Dvorak Istanbul Lodz oeuvre world Viet strasse cafe";
    for (const char* voice : {"Dalo", "Eloquence"}) {
        SCOPED_TRACE(voice);
        eci.Clear();
        const Result r = Speak(voice, text);
        EXPECT_EQ(r.run.status, 0) << r.run.out;
        const std::vector<std::string> spoken = EnglishTexts("speak flite ");
        ASSERT_EQ(spoken.size(), 1u);
        EXPECT_EQ(spoken[0].substr(0, said.size()), said);
    }
}

// An English word inside Persian speech joins the words around it as a
// Persian one would (flite's own pauses around each word came to 190 ms
// before and 120 after), and an English text starts at once.
TEST_F(EnglishText, AnEnglishWordInPersianSpeechComesWithoutAPauseAndEnglishStartsAtOnce) {
    constexpr int kFloor = 330; // about -40 dBFS
    constexpr size_t kMs = 22050 / 1000;
    for (const char* voice : {"Dalo", "Feru"}) {
        SCOPED_TRACE(voice);
        const Result r = Speak(voice, "شرکت LG در نمایشگاه");
        ASSERT_EQ(r.run.status, 0) << r.run.out;
        const kel::testing::Samples samples = kel::testing::WavSamples(dir.Read("out.wav"));
        const kel::testing::SoundSpan span = kel::testing::SpanOfSound(samples, kFloor);
        EXPECT_LT(kel::testing::LongestQuiet(samples, span.begin, span.end, kFloor), 120 * kMs);
    }
    const Result r = Speak("Eloquence", "Hello world");
    ASSERT_EQ(r.run.status, 0) << r.run.out;
    const kel::testing::Samples samples = kel::testing::WavSamples(dir.Read("out.wav"));
    const kel::testing::SoundSpan span = kel::testing::SpanOfSound(samples, kFloor);
    ASSERT_GT(span.Length(), 0u);
    EXPECT_LE(span.begin, 100 * kMs);
}

// Every voice drops a NUL and goes on: the text after it is heard.
TEST_F(EnglishText, ANulEndsTheTextOnNoVoice) {
    const std::string plain = "first part second part is long";
    const std::string withNul = std::string("first part\0 second part is long", 31);
    for (const char* voice : {"Dalo", "Feru", "ESpeak", "Eloquence"}) {
        SCOPED_TRACE(voice);
        const double whole = static_cast<double>(Speak(voice, plain).audioBytes);
        const Result r = Speak(voice, withNul);
        EXPECT_EQ(r.run.status, 0) << r.run.out;
        EXPECT_NEAR(static_cast<double>(r.audioBytes), whole, 0.05 * whole);
    }
}

// speak decodes a file by its byte-order mark, and every voice reads that text.
TEST_F(EnglishText, AUtf16FileIsReadAsItsTextByEveryVoice) {
    const std::string utf8 = "hello world, this is a test";
    std::string le = "\xFF\xFE", be = "\xFE\xFF";
    for (char c : utf8) {
        le += std::string {c, '\0'};
        be += std::string {'\0', c};
    }
    for (const char* voice : {"Eloquence", "Dalo", "ESpeak"}) {
        SCOPED_TRACE(voice);
        const double expected = static_cast<double>(Speak(voice, utf8).audioBytes);
        for (const std::string& file : {le, be, "\xEF\xBB\xBF" + utf8}) {
            const Result r = Speak(voice, file);
            EXPECT_EQ(r.run.status, 0) << r.run.out;
            EXPECT_NEAR(static_cast<double>(r.audioBytes), expected, 0.02 * expected);
        }
    }
}

// Long English words and base64 gave flite's diphone voice pairs of sounds
// it lacks, and flite said so on standard error for each.
TEST_F(EnglishText, NothingOfTheLibrariesReachesStandardErrorOnACleanRun) {
    const std::string base64 = "QmFzZTY0IGlzIGEgZ3JvdXAgb2YgYmluYXJ5LXRvLXRleHQgZW5jb2Rpbmcgc2NoZW1lcyB0aGF0IHJlcH"
                               "Jlc2VudCBiaW5hcnkgZGF0YSBpbiBhbiBBU0NJSSBzdHJpbmcgZm9ybWF0IGJ5IHRyYW5zbGF0aW5nIGl0IGlu"
                               "dG8gYSByYWRpeC02NCByZXByZXNlbnRhdGlvbi4gWXh6cVd2a2pRcHhGZ0hqS2xNbk9wUXJTdFV2V3hZeg==";
    const std::string texts[] = {base64, Repeat("qxzwvkjpfg", 20), "سلام " + base64};
    for (const char* voice : {"Dalo", "Feru", "Eloquence", "ESpeak"}) {
        for (const std::string& text : texts) {
            SCOPED_TRACE(std::string(voice) + " " + text.substr(0, 20));
            const Result r = Speak(voice, text);
            EXPECT_EQ(r.run.status, 0);
            EXPECT_EQ(r.run.out, "");
        }
    }
}

// In a text in visual order each word's event covers its own word.
TEST_F(EnglishText, EveryWordEventOfAVisualOrderTextCoversItsOwnWord) {
    const struct Row {
        std::string text;
        std::string events; // source offset and length of each
    } rows[] = {
        {"\uFEE6\uFEE3 \uFE8F\uFE8E\uFE98\uFB90", "3 4,0 2,"},
        {"\uFEE6\uFEE3 hello world \uFE8F\uFE8E\uFE98\uFB90", "15 4,0 2,"},
    };
    for (const Row& row : rows) {
        const Result r = Speak("Dalo", row.text);
        ASSERT_EQ(r.run.status, 0) << r.run.out;
        std::string events;
        std::istringstream lines(r.events);
        for (std::string line; std::getline(lines, line);) {
            std::string kind;
            long long audio = 0, source = 0, length = 0;
            std::istringstream(line) >> kind >> audio >> source >> length;
            if (kind == "word") events += std::to_string(source) + " " + std::to_string(length) + ",";
        }
        EXPECT_EQ(events, row.events) << row.text;
    }
}

} // namespace
