// speak from a copy of the build whose voice files hold a bad value: the
// message names the file, the key, the value and what it may be, whether the
// voice then refuses to start (exit 1) or reads past the value (exit 0). And
// values a voice file may hold, however long the pause or phone they make,
// are heard whole: MBROLA cuts a phone it cannot take short without a word.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "apps/speak/tests/speak_run.h"
#include "platform/mbrola/tests/real_mbrola.h"
#include "testing/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

class VoiceFiles : public testing::Test {
protected:
    VoiceFiles() {
        const speak_test::ProgramRun setup = speak_test::LinkedBuild(dir_, SPEAK_PROGRAM, KELMORO_RUNTIME_DIR);
        EXPECT_EQ(setup.status, 0) << setup.out;
    }

    // The copy's file with one text replaced (its link to the build's file broken first).
    void Edit(const std::string& file, const std::string& from, const std::string& to) {
        const std::string text = dir_.Read("lib/" + file);
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << file << " holds " << from;
        fs::remove(dir_.Path() / "lib" / file);
        dir_.Write("lib/" + file, std::string(text).replace(at, from.size(), to));
    }
    void Restore(const std::string& file) {
        fs::remove(dir_.Path() / "lib" / file);
        fs::create_hard_link(fs::path(KELMORO_RUNTIME_DIR) / file, dir_.Path() / "lib" / file);
    }
    speak_test::ProgramRun Speak(const std::string& environment, const std::string& text) {
        fs::remove(dir_.Path() / "out.wav");
        return speak_test::RunIn(dir_, environment + " " + (dir_.Path() / "bin" / "speak").string() + " '" + text +
                                           "' -o '" + (dir_.Path() / "out.wav").string() + "'");
    }
    std::string Lib() const { return (dir_.Path() / "lib").string() + "/"; }

    kel::testing::ScratchDir dir_ {"speak-voice-files"};
};

TEST_F(VoiceFiles, ABadValueIsNamedWithItsFileKeyValueAndWhatItMayBe) {
    const std::string fallback = "KELMORO_NO_NONFREE=1";
    const struct {
        const char* file;
        std::string from, to;
        std::string environment; // the formant database is read only where MBROLA is not
        int status;
        std::string message; // after the file's path
    } rows[] = {
        {"voices/dalo/voice.ini", "index=0", "index=99", "", 1,
         "voice.ini: index=99 is no index (a diphone voice's index is 0 or 1)"},
        {"voices/dalo/voice.ini", "index=0", "index=2", "", 1,
         "voice.ini: index=2 is no index (a diphone voice's index is 0 or 1)"},
        {"voices/dalo/voice.ini", "kind=diphone", "kind=junk", "", 1,
         "voice.ini: kind=junk is no kind (diphone or espeak)"},
        {"voices/dalo/voice.ini", "[voice]", "[nothing]", "", 1,
         "voice.ini: name is missing (the voice's voices.ini en-name)"},
        {"voices/dalo/mbrola.voice", "fallback formant-dalo", "pitch_ratio abc", "", 1,
         "mbrola.voice: line 7: pitch_ratio abc: pitch_ratio is a number from 0.1 to 10"},
        {"voices/dalo/mbrola.voice", "fallback formant-dalo", "speed 2", "", 1,
         "mbrola.voice: line 7: unknown key speed (program, database, pitch_ratio, output_rate or fallback)"},
        {"voices/dalo/formant-dalo", "formant_scale 1.0", "formant_scale nan", fallback, 1,
         "formant-dalo line 8: formant_scale nan: formant_scale is a number above 0, at most 1000000"},
        {"voices/dalo/formant-dalo", "rate 16000", "rate 16000.5", fallback, 1,
         "formant-dalo line 6: rate 16000.5: rate is a whole number of hertz from 4000 to 96000"},
        {"voices/dalo/Duration.dat", "a 85 25", "a 40000 25", "", 1,
         "Duration.dat: the mean of 'a', 40000, is outside 0 to 32767 ms"},
        {"voices/dalo/Global.dat", "break3_endofsentence=400", "break3_endofsentence=70000", "", 0,
         "Global.dat: break3_endofsentence=70000 is out of range (0 to 65535 ms) and was ignored."},
        {"voices/dalo/Global.dat", "speechrate=1.0", "speechrate=nan", "", 0,
         "Global.dat: speechrate=nan is out of range (above 0, at most 10) and was ignored."},
        {"voices/dalo/Global.dat", "f0mean=120", "f0mean=abc", "", 0,
         "Global.dat: f0mean=abc cannot be read (above 0, at most 1000 Hz); the default is used."},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.file) + ": " + r.to);
        Edit(r.file, r.from, r.to);
        const speak_test::ProgramRun run = Speak(r.environment, "\u06A9\u062A\u0627\u0628.");
        Restore(r.file);
        EXPECT_EQ(run.status, r.status) << run.out;
        EXPECT_NE(run.out.find(Lib() + std::string(r.file).substr(0, std::string(r.file).rfind('/') + 1) + r.message),
                  std::string::npos)
            << run.out;
        if (r.status == 0) {
            EXPECT_GT(fs::file_size(dir_.Path() / "out.wav"), 44u + 4410u);
        }
    }
}

// The longest pause Global.dat holds and the longest phone Duration.dat
// holds reach the audio whole (at the voice's time ratio of 0.9).
TEST_F(VoiceFiles, TheLongestPauseAndPhoneAVoiceFileHoldsAreHeardWhole) {
    SKIP_WITHOUT_REAL_MBROLA();
    const speak_test::ProgramRun plain = Speak("", "\u0633\u0644\u0627\u0645.");
    ASSERT_EQ(plain.status, 0) << plain.out;
    const double plainSeconds = double(fs::file_size(dir_.Path() / "out.wav") - 44) / 2 / 22050;
    const struct {
        const char* file;
        std::string from, to;
        double moreSeconds; // than the plain word's
    } rows[] = {
        {"voices/dalo/Global.dat", "break3_endofsentence=400", "break3_endofsentence=65535",
         (65535 - 400) * 0.9 / 1000},
        {"voices/dalo/Duration.dat", "A 115 30", "A 32767 30", (32767 - 115) * 0.9 / 1000},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.to);
        Edit(r.file, r.from, r.to);
        const speak_test::ProgramRun run = Speak("", "\u0633\u0644\u0627\u0645.");
        Restore(r.file);
        ASSERT_EQ(run.status, 0) << run.out;
        const double seconds = double(fs::file_size(dir_.Path() / "out.wav") - 44) / 2 / 22050;
        EXPECT_NEAR(seconds, plainSeconds + r.moreSeconds, 0.02 * r.moreSeconds);
    }
}

} // namespace
