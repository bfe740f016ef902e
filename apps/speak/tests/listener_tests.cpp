// What a listener hears of a fresh installation's voices, measured on
// ./speak's WAV files: English words at the level of the Persian around them
// and, for the female voice, in a female voice; volume 0 as digital silence
// on every voice; SAPI XML volume and rate on their own words only; no
// clipped sample at the loudest sliders, and no images of MBROLA's band above
// its 8 kHz.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "apps/speak/tests/speak_run.h"
#include "platform/mbrola/tests/audio_measure.h"
#include "platform/mbrola/tests/real_mbrola.h"
#include "testing/scratch_dir.h"

namespace {

using kel::testing::Samples;
using speak_test::ProgramRun;
using speak_test::RunIn;

constexpr int kRate = 22050;

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

struct Heard {
    Samples samples;
    // Events as ./speak writes them: kind, audio byte offset, and for a word its source offset.
    struct Event {
        std::string kind;
        long long offset = 0;
        std::string what; // a word's source offset, a bookmark's name
    };
    std::vector<Event> events;

    long long Bookmark(const std::string& name) const {
        for (const Event& e : events)
            if (e.kind == "bookmark" && e.what == name) return e.offset / 2;
        ADD_FAILURE() << "no bookmark " << name;
        return 0;
    }
    long long FirstWord() const {
        for (const Event& e : events)
            if (e.kind == "word") return e.offset / 2;
        ADD_FAILURE() << "no word event";
        return 0;
    }
};

class Listener : public testing::Test {
protected:
    void SetUp() override {
        SKIP_WITHOUT_REAL_MBROLA();
        ProgramRun setup = RunIn(dir, SPEAK_SETUP_PROGRAM);
        ASSERT_EQ(setup.status, 0) << setup.out;
    }

    // status: the exit status the run must end with (3: the WAV holds no speech).
    Heard Speak(const std::string& voice, const std::string& text, const std::string& options = "", int status = 0) {
        const std::string wav = (dir.Path() / "heard.wav").string();
        ProgramRun run = RunIn(dir, std::string(SPEAK_PROGRAM) + " --voice " + voice + " --events - " + options +
                                        " -o " + Quoted(wav) + " " + Quoted(text));
        EXPECT_EQ(run.status, status) << run.out;
        Heard heard;
        heard.samples = kel::testing::WavSamples(dir.Read("heard.wav"));
        std::istringstream lines(speak_test::WithoutLog(run.out));
        for (std::string line; std::getline(lines, line);) {
            std::istringstream fields(line);
            Heard::Event e;
            if (fields >> e.kind >> e.offset >> e.what) heard.events.push_back(e);
        }
        return heard;
    }

    void SetVoiceKey(const std::string& key, const std::string& value) {
        std::string ini = dir.Read("user/voices.ini");
        for (size_t at = 0; (at = ini.find(key + "=", at)) != std::string::npos; at += key.size()) {
            const size_t end = ini.find('\r', at);
            ini.replace(at, end - at, key + "=" + value);
        }
        dir.Write("user/voices.ini", ini);
    }

    kel::testing::ScratchDir dir {"speak-listener"};
};

bool Silent(const Samples& s, size_t from, size_t to) {
    for (size_t i = from; i < to && i < s.size(); ++i)
        if (s[i] != 0) return false;
    return true;
}

TEST_F(Listener, EnglishWordsSoundLikeThePersianAroundThem) {
    const std::string text = "Please open the Settings window روی رایانه من نصب است.";
    double pitches[2][2] = {};
    const char* voices[] = {"Dalo", "Feru"};
    for (int v = 0; v < 2; ++v) {
        SCOPED_TRACE(voices[v]);
        const Heard heard = Speak(voices[v], text);
        // The English words come before the first Persian word's event.
        const size_t persian = static_cast<size_t>(heard.FirstWord());
        ASSERT_GT(persian, static_cast<size_t>(kRate / 2));
        const Samples english(heard.samples.begin(), heard.samples.begin() + static_cast<long>(persian));
        const Samples rest(heard.samples.begin() + static_cast<long>(persian), heard.samples.end());
        const double englishDb = kel::testing::ActiveLevelDb(english, 0, english.size(), kRate);
        const double persianDb = kel::testing::ActiveLevelDb(rest, 0, rest.size(), kRate);
        EXPECT_NEAR(englishDb, persianDb, 3.0);
        pitches[v][0] = kel::testing::MedianPitch(english, kRate);
        pitches[v][1] = kel::testing::MedianPitch(rest, kRate);
    }
    // Feru's English is a woman's voice, as her Persian is; Dalo's a man's.
    EXPECT_NEAR(pitches[1][0], pitches[1][1], 0.25 * pitches[1][1]);
    EXPECT_NEAR(pitches[0][0], pitches[0][1], 0.25 * pitches[0][1]);
    EXPECT_GT(pitches[1][0], 1.4 * pitches[0][0]);
}

TEST_F(Listener, VolumeZeroIsDigitalSilenceOnEveryVoice) {
    for (const char* voice : {"Dalo", "Feru", "ESpeak", "Eloquence"}) {
        SCOPED_TRACE(voice);
        const Heard heard = Speak(voice, "کتاب Windows خوب است. Hello there.", "--volume 0", 3);
        ASSERT_GT(heard.samples.size(), static_cast<size_t>(kRate / 2));
        EXPECT_TRUE(Silent(heard.samples, 0, heard.samples.size()));
    }
}

// <volume level="0"> silences its own words only, and a <rate> in the middle
// of a sentence slows its own words only, on the MBROLA and eSpeak routes.
TEST_F(Listener, XmlVolumeAndRateApplyToTheirOwnWords) {
    const std::string before = "کتاب خوبی را دیروز خریدم <bookmark mark=\"a\"/>";
    const std::string middle = "و امروز صبح تا ظهر";
    const std::string after = "<bookmark mark=\"b\"/> آن را با دقت خواندم.";
    for (const char* voice : {"Dalo", "ESpeak"}) {
        SCOPED_TRACE(voice);
        const Heard plain = Speak(voice, before + middle + after, "--xml");
        const Heard quiet = Speak(voice, before + "<volume level=\"0\">" + middle + "</volume>" + after, "--xml");
        const size_t a = static_cast<size_t>(quiet.Bookmark("a")), b = static_cast<size_t>(quiet.Bookmark("b"));
        ASSERT_GT(b, a + kRate / 2);
        EXPECT_TRUE(Silent(quiet.samples, a, b)) << "the quiet words";
        EXPECT_FALSE(Silent(quiet.samples, 0, a)) << "the words before";
        EXPECT_FALSE(Silent(quiet.samples, b, quiet.samples.size())) << "the words after";
        EXPECT_NEAR(kel::testing::Rms(quiet.samples, 0, a), kel::testing::Rms(plain.samples, 0, a),
                    0.05 * kel::testing::Rms(plain.samples, 0, a));

        const Heard slow = Speak(voice, before + "<rate absspeed=\"-6\">" + middle + "</rate>" + after, "--xml");
        const double plainA = static_cast<double>(plain.Bookmark("a")), plainB = static_cast<double>(plain.Bookmark("b"));
        const double slowA = static_cast<double>(slow.Bookmark("a")), slowB = static_cast<double>(slow.Bookmark("b"));
        const double plainEnd = static_cast<double>(plain.samples.size()), slowEnd = static_cast<double>(slow.samples.size());
        EXPECT_NEAR(slowA, plainA, 0.05 * plainA) << "the words before keep their pace";
        EXPECT_GT(slowB - slowA, 1.4 * (plainB - plainA)) << "the words inside are slower";
        EXPECT_NEAR(slowEnd - slowB, plainEnd - plainB, 0.08 * (plainEnd - plainB)) << "the words after keep their pace";
    }
}

TEST_F(Listener, NoSampleClipsAtTheLoudestSlidersAndNoImagesAboveTheBand) {
    const std::string paragraph =
        "امروز صبح با دوستم به کتابخانهٔ بزرگ شهر رفتیم. آنجا کتاب‌های زیادی دربارهٔ تاریخ ایران دیدیم، اما وقت "
        "کافی نداشتیم. دوستم پرسید: آیا فردا هم می‌آیی؟ گفتم بله، حتماً می‌آیم.";
    for (const char* voice : {"Dalo", "Feru"}) {
        SCOPED_TRACE(voice);
        const Heard normal = Speak(voice, paragraph);
        // MBROLA's 16 kHz audio carries nothing above 8 kHz; a converter that
        // leaves images puts them between 8.2 and 11 kHz.
        EXPECT_LT(kel::testing::BandEnergyDb(normal.samples, kRate, 8200, 11025), -60);
    }
    SetVoiceKey("volume_value", "100");
    SetVoiceKey("pitch_value", "100");
    for (const char* voice : {"Dalo", "Feru"}) {
        SCOPED_TRACE(voice);
        const Heard loud = Speak(voice, paragraph);
        ASSERT_GT(loud.samples.size(), static_cast<size_t>(5 * kRate));
        EXPECT_LT(kel::testing::Peak(loud.samples), 32767);
        EXPECT_GT(kel::testing::Peak(loud.samples), 25000) << "still loud";
    }
}

} // namespace
