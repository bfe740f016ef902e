// Which back end answers the library's functions: the real MBROLA program
// for a voice description whose program and database are there, the formant
// fallback otherwise, and the voice descriptions themselves.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>
#include <vector>

#include "platform/mbrola/mbrola_library.h"
#include "platform/mbrola/tests/real_mbrola.h"
#include "platform/mbrola/voice_description.h"

namespace {

using kel::mbrola::MbrolaLibrary;
using kel::mbrola::VoiceDescription;

const std::string kRuntime = KELMORO_RUNTIME_DIR;
const std::string kFormantVoice = kRuntime + "/voices/dalo/formant-dalo";

// Sets an environment variable for the length of a scope.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnvironment() {
        if (old_.empty())
            unsetenv(name_);
        else
            setenv(name_, old_.c_str(), 1);
    }

private:
    const char* name_;
    std::string old_;
};

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

int SamplesOf(MbrolaLibrary& library, const std::string& lines) {
    library.Write(lines.c_str());
    library.Flush();
    int16_t block[1024];
    int total = 0, n;
    while ((n = library.Read(block, 1024)) > 0) total += n;
    return n < 0 ? n : total;
}

class MbrolaLibraryTest : public testing::Test {
protected:
    std::string Describe(const std::string& name, const std::string& body) {
        dir.Write(name, "kelmoro-mbrola-voice 1\n" + body);
        return (dir.Path() / name).string();
    }

    kel::testing::ScratchDir dir {"mbrola-library"};
    MbrolaLibrary library;
};

TEST_F(MbrolaLibraryTest, ADescriptionRunsTheProgramWithItsSettings) {
    SKIP_WITHOUT_REAL_MBROLA();
    const std::string dalo = Describe("dalo.voice", "database " + kel::testing::kMbrolaDatabase + "\nfallback " +
                                                        kFormantVoice + "\n");
    const std::string feru = Describe("feru.voice", "database " + kel::testing::kMbrolaDatabase +
                                                        "\npitch_ratio 1.7\noutput_rate 18400\n");
    ASSERT_EQ(library.Init(dalo.c_str(), nullptr, nullptr), 0) << library.LastErrorText();
    EXPECT_EQ(library.Frequency(), 16000);
    EXPECT_EQ(library.Version().rfind("MBROLA ", 0), 0u) << library.Version();
    EXPECT_EQ(library.DatabaseInfo(0), "ir1");
    EXPECT_EQ(SamplesOf(library, kel::testing::kSalam), int(kel::testing::ProgramAlone(kel::testing::kSalam)->size()));

    // One program per database and output rate, kept while voices take turns.
    const std::vector<pid_t> daloChild = library.Children();
    ASSERT_EQ(daloChild.size(), 1u);
    ASSERT_EQ(library.Init(feru.c_str(), nullptr, nullptr), 0) << library.LastErrorText();
    EXPECT_EQ(library.Frequency(), 18400);
    EXPECT_EQ(library.Children().size(), 2u);
    ASSERT_EQ(library.Init(dalo.c_str(), nullptr, nullptr), 0);
    EXPECT_EQ(library.Children().size(), 2u);
    EXPECT_EQ(library.Children().front(), daloChild.front());

    // A new output rate is a new program.
    library.SetFrequency(22050);
    EXPECT_EQ(library.Frequency(), 22050);
    EXPECT_EQ(library.Children().size(), 3u);
    EXPECT_GT(SamplesOf(library, kel::testing::kSalam), 0);

    library.Close();
    EXPECT_TRUE(library.Children().empty());
    EXPECT_LT(library.Frequency(), 0);
}

TEST_F(MbrolaLibraryTest, WithoutTheProgramOrItsDatabaseTheFallbackSpeaksAndItIsLoggedOnce) {
    const std::string real = "database " + kel::testing::kMbrolaDatabase + "\nfallback " + kFormantVoice + "\n";
    struct Case {
        const char* name;
        std::string body;
        const char* variable;
        const char* value;
        const char* logged;
    } cases[] = {
        {"no program", "program /nonexistent/mbrola\n" + real, nullptr, nullptr, "/nonexistent/mbrola"},
        {"program chosen", real, "KELMORO_MBROLA", "/nonexistent/other-mbrola", "/nonexistent/other-mbrola"},
        {"no database", "database /nonexistent/ir1\nfallback " + kFormantVoice + "\n", nullptr, nullptr,
         "/nonexistent/ir1"},
        {"switched off", real, "KELMORO_NO_NONFREE", "1", "KELMORO_NO_NONFREE=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MbrolaLibrary fresh;
        const std::string path = Describe("voice", c.body);
        std::optional<ScopedEnvironment> environment;
        if (c.variable) environment.emplace(c.variable, c.value);
        testing::internal::CaptureStderr();
        for (int i = 0; i < 3; ++i) ASSERT_EQ(fresh.Init(path.c_str(), nullptr, nullptr), 0) << fresh.LastErrorText();
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Count(log, "kelmoro: "), 1u) << log;
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        EXPECT_NE(log.find("formant fallback"), std::string::npos) << log;
        EXPECT_TRUE(fresh.Children().empty());
        EXPECT_EQ(fresh.Version().find("MBROLA"), std::string::npos);
        // The fallback honours every duration exactly.
        EXPECT_EQ(SamplesOf(fresh, "b 60 50 120\na 100 50 120\n"), 160 * 16);
    }
}

TEST_F(MbrolaLibraryTest, WithoutAFallbackAMissingProgramIsAnError) {
    const std::string path = Describe("voice", "program /nonexistent/mbrola\ndatabase /nonexistent/ir1\n");
    EXPECT_EQ(library.Init(path.c_str(), nullptr, nullptr), kel::mbrola::kNoProgram);
    EXPECT_NE(library.LastErrorText().find("/nonexistent/mbrola"), std::string::npos) << library.LastErrorText();
    int16_t block[16];
    EXPECT_LT(library.Read(block, 16), 0);
    EXPECT_LT(library.Frequency(), 0);

    const std::string broken = Describe("broken", "database\n");
    EXPECT_EQ(library.Init(broken.c_str(), nullptr, nullptr), kel::mbrola::kBadDatabase);
    EXPECT_NE(library.LastErrorText().find("line 2"), std::string::npos) << library.LastErrorText();
}

TEST_F(MbrolaLibraryTest, RenamesAndClonesReachTheProgram) {
    SKIP_WITHOUT_REAL_MBROLA();
    const std::string voice = Describe("voice", "database " + kel::testing::kMbrolaDatabase + "\n");
    const std::string asWritten = "_ 50 50 110\nb 60 50 120\na: 150 50 120\nd 60 50 120\n";
    const int expected = int(kel::testing::ProgramAlone(asWritten)->size());
    struct Case {
        const char* renames;
        const char* clones;
        const char* name;
    } cases[] = {{"A a:", nullptr, "A"}, {nullptr, "a: AA", "AA"}};
    for (const Case& c : cases) {
        ASSERT_EQ(library.Init(voice.c_str(), c.renames, c.clones), 0) << library.LastErrorText();
        std::string lines = asWritten;
        lines.replace(lines.find("a:"), 2, c.name);
        EXPECT_EQ(SamplesOf(library, lines), expected) << c.name;
        EXPECT_EQ(library.LastError(), 0) << library.LastErrorText();
    }
}

TEST(VoiceDescriptionTest, ReadsWhatToRunAndRefusesWhatItCannotRead) {
    std::string error;
    auto voice = VoiceDescription::Parse("kelmoro-mbrola-voice 1\n# Feru\nprogram /opt/mbrola\ndatabase ir1/ir1\n"
                                         "pitch_ratio 1.7\noutput_rate 18400  # -l\nfallback feru.formant\n",
                                         "/voices/feru", error);
    ASSERT_TRUE(voice) << error;
    EXPECT_EQ(voice->program, "/opt/mbrola");
    EXPECT_EQ(voice->database, "/voices/feru/ir1/ir1");
    EXPECT_DOUBLE_EQ(voice->pitchRatio, 1.7);
    EXPECT_EQ(voice->outputRate, 18400);
    EXPECT_EQ(voice->fallback, "/voices/feru/feru.formant");

    struct Case {
        const char* text;
        const char* why;
    } cases[] = {
        {"", "not a kelmoro-mbrola-voice"},
        {"kelmoro-formant-voice 1\n", "line 1"},
        {"kelmoro-mbrola-voice 1\n", "no database"},
        {"kelmoro-mbrola-voice 1\ndatabase a b\n", "line 2"},
        {"kelmoro-mbrola-voice 1\ndatabase a\npitch_ratio 0\n", "line 3"},
        {"kelmoro-mbrola-voice 1\ndatabase a\noutput_rate 18400.5\n", "line 3"},
        {"kelmoro-mbrola-voice 1\ndatabase a\nvolume 2\n", "line 3"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(VoiceDescription::Parse(c.text, "/v", error)) << c.text;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.text << " -> " << error;
    }
}

} // namespace
