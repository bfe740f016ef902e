#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mbrola/mbrola_channel.h"
#include "platform/mbrola/phone_line.h"

namespace {

using kel::mbrola::MbrolaChannel;
using kel::mbrola::PhoneLine;
using kel::mbrola::VoiceDatabase;
using Kind = PhoneLine::Kind;

const std::string kRuntime = KELMORO_RUNTIME_DIR;
const char* const kAlphabet[] = {
    "_", "?", "a", "a:", "b", "c:", "d", "e", "f",  "g", "g:", "h", "i", "j:", "k", "c", "l",
    "m", "n", "o", "ow", "p", "q",  "r", "s", "s:", "t", "u",  "v", "x", "y",  "z", "z:"};

std::vector<int16_t> ReadAll(MbrolaChannel& ch) {
    std::vector<int16_t> out;
    int16_t block[700];
    int n;
    while ((n = ch.Read(block, 700)) > 0) out.insert(out.end(), block, block + n);
    return out;
}

TEST(VoiceDatabaseTest, ShippedVoicesCoverTheAlphabet) {
    double pitch[3];
    int i = 0;
    for (const std::string voice : {"dalo", "espeak", "feru"}) {
        const std::string name = "formant-" + voice;
        std::string error;
        auto db = VoiceDatabase::Load(kRuntime + "/voices/" + voice + "/" + name, error);
        ASSERT_TRUE(db) << name << ": " << error;
        EXPECT_EQ(db->Rate(), 16000);
        EXPECT_EQ(db->Name(), name);
        for (const char* phone : kAlphabet) EXPECT_NE(db->Find(phone), nullptr) << name << " lacks " << phone;
        EXPECT_EQ(db->Symbols().size(), 33u);
        pitch[i++] = db->Pitch();
    }
    EXPECT_GT(pitch[2], 1.6 * pitch[0]); // the female voice
    std::string error;
    auto dalo = VoiceDatabase::Load(kRuntime + "/voices/dalo/formant-dalo", error);
    auto feru = VoiceDatabase::Load(kRuntime + "/voices/feru/formant-feru", error);
    EXPECT_NEAR(feru->Find("a")->formants[1] / dalo->Find("a")->formants[1], 1.15, 1e-9);
}

TEST(VoiceDatabaseTest, MalformedFilesAreRefusedWithTheLine) {
    struct Case {
        const char* text;
        const char* why;
    } cases[] = {
        {"", "empty"},
        {"phone a vowel\n", "line 1"},
        {"kelmoro-formant-voice 1\nphone a vowl F=1,2,3\n", "line 2"},
        {"kelmoro-formant-voice 1\nphone a vowel F=1,2\n", "line 2"},
        {"kelmoro-formant-voice 1\n# note\nrate fast\n", "line 3"},
        {"kelmoro-formant-voice 1\nphone a vowel loud=1\n", "line 2"},
        {"kelmoro-formant-voice 1\nrate 100\n", "line 2"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(VoiceDatabase::Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(VoiceDatabase::Load(kRuntime + "/no-such-voice", error));
}

TEST(PhoneLineTest, LinesAsTheEngineWritesThem) {
    struct Case {
        const char* line;
        Kind kind;
        const char* name;
        double ms;
        size_t points;
        double ratio;
        bool warned;
    } cases[] = {
        {"a: 120 15 110 50 120 85 100 \r\n", Kind::Phone, "a:", 120, 3, 1, false},
        {"_ 100 \r\n", Kind::Phone, "_", 100, 0, 1, false},
        {"  e 80 1 110 100 110", Kind::Phone, "e", 80, 2, 1, false},
        {"s 75.5 ; a comment", Kind::Phone, "s", 75.5, 0, 1, false},
        {"a 100 50", Kind::Phone, "a", 100, 0, 1, true},
        {"a 100 50 -3", Kind::Phone, "a", 100, 0, 1, true},
        {";; T = 1.500000\r\n", Kind::TimeRatio, "", 0, 0, 1.5, false},
        {";;F=0.8", Kind::PitchRatio, "", 0, 0, 0.8, false},
        {";; F = 0", Kind::Error, "", 0, 0, 1, false},
        {";; a comment", Kind::Nothing, "", 0, 0, 1, false},
        {"; T = 2", Kind::Nothing, "", 0, 0, 1, false},
        {"#", Kind::Flush, "", 0, 0, 1, false},
        {"   \r\n", Kind::Nothing, "", 0, 0, 1, false},
        {"a", Kind::Error, "a", 0, 0, 1, false},
        {"a -5", Kind::Error, "a", 0, 0, 1, false},
        {"a nan", Kind::Error, "a", 0, 0, 1, false},
    };
    for (const auto& c : cases) {
        PhoneLine p = PhoneLine::Parse(c.line);
        EXPECT_EQ(p.kind, c.kind) << c.line;
        if (c.kind == Kind::Phone) {
            EXPECT_EQ(p.name, c.name) << c.line;
            EXPECT_DOUBLE_EQ(p.durationMs, c.ms) << c.line;
            EXPECT_EQ(p.points.size(), c.points) << c.line;
            EXPECT_EQ(!p.error.empty(), c.warned) << c.line;
        }
        if (c.kind == Kind::TimeRatio || c.kind == Kind::PitchRatio) {
            EXPECT_DOUBLE_EQ(p.ratio, c.ratio) << c.line;
        }
    }
}

class ChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(channel.Init(kRuntime + "/voices/dalo/formant-dalo"), 0) << channel.LastErrorText();
    }
    MbrolaChannel channel;
};

TEST_F(ChannelTest, EveryPhoneLastsItsDurationTimesTheTimeRatio) {
    ASSERT_GT(channel.Write("_ 50\r\na 100 50 120\r\n;; T = 1.5\r\ns 77 \r\n"), 0);
    ASSERT_GT(channel.Write("unknownphone 40\r\n;; T = 0.5\r\ne 33 1 130 100 130\r\n_ 20\r\n"), 0);
    EXPECT_EQ(channel.Read(nullptr, 10), 0);
    int16_t none[16];
    EXPECT_EQ(channel.Read(none, 16), 0); // nothing before the flush
    channel.Flush();
    std::vector<int16_t> audio = ReadAll(channel);
    // 50 + 100 + 1.5 * (77 + 40) + 0.5 * (33 + 20) ms at 16 kHz, rounded on the running total.
    EXPECT_EQ(audio.size(), static_cast<size_t>(std::llround((150 + 175.5 + 26.5) * 16)));
    for (size_t i = 0; i < 50 * 16; ++i) ASSERT_EQ(audio[i], 0) << i; // the pause
    size_t unknownStart = static_cast<size_t>(std::llround((150 + 115.5) * 16));
    for (size_t i = unknownStart; i < unknownStart + 60 * 16; ++i) ASSERT_EQ(audio[i], 0) << i;
    EXPECT_EQ(channel.LastError(), kel::mbrola::kUnknownPhone);
    EXPECT_NE(channel.LastErrorText().find("unknownphone"), std::string::npos);
    EXPECT_EQ(channel.Read(none, 16), 0);
}

TEST_F(ChannelTest, QueueTakesAllOrNothingAndNeverStallsAFlush) {
    std::string line = "a 10 50 120\r\n"; // 13 characters
    int lines = 0;
    while (channel.Write(line.c_str()) > 0) ++lines;
    EXPECT_EQ(lines, static_cast<int>(MbrolaChannel::kQueueCapacity / line.size()));
    channel.Flush();
    EXPECT_EQ(ReadAll(channel).size(), static_cast<size_t>(lines) * 160);
    EXPECT_GT(channel.Write(line.c_str()), 0); // room again once read

    std::string tooLong(MbrolaChannel::kQueueCapacity + 1, ';');
    EXPECT_LT(channel.Write(tooLong.c_str()), 0);
    EXPECT_EQ(channel.LastError(), kel::mbrola::kLineTooLong);
    channel.Flush();
    EXPECT_EQ(ReadAll(channel).size(), 160u);
}

TEST_F(ChannelTest, HashLineFlushesAndResetDropsEverything) {
    channel.Write("a 20\n#\ne 30\n");
    EXPECT_EQ(ReadAll(channel).size(), 320u); // only up to the "#"
    channel.Flush();
    EXPECT_EQ(ReadAll(channel).size(), 480u);

    channel.Write("a 200\n");
    channel.Flush();
    int16_t block[100];
    EXPECT_EQ(channel.Read(block, 100), 100);
    channel.Reset();
    EXPECT_EQ(channel.Read(block, 100), 0);
}

TEST_F(ChannelTest, VolumeRatioScalesTheSamples) {
    const char* text = "_ 10\na 120 1 110 100 140\ns 80\n_ 10\n";
    channel.Write(text);
    channel.Flush();
    std::vector<int16_t> full = ReadAll(channel);
    channel.SetVolumeRatio(0.5f);
    EXPECT_FLOAT_EQ(channel.VolumeRatio(), 0.5f);
    channel.Write(text);
    channel.Flush();
    std::vector<int16_t> half = ReadAll(channel);
    ASSERT_EQ(full.size(), half.size());
    int loud = 0;
    for (size_t i = 0; i < full.size(); ++i) {
        ASSERT_NEAR(half[i], full[i] / 2.0, 1.0) << i;
        loud = std::max(loud, std::abs(int(full[i])));
    }
    EXPECT_GT(loud, 3000);
    channel.SetVolumeRatio(-1); // refused
    EXPECT_FLOAT_EQ(channel.VolumeRatio(), 0.5f);
}

TEST_F(ChannelTest, OtherRatesAndNoDatabase) {
    channel.SetFrequency(22050);
    EXPECT_EQ(channel.Frequency(), 22050);
    channel.Write("a 100\n");
    channel.Flush();
    EXPECT_EQ(ReadAll(channel).size(), 2205u);
    EXPECT_EQ(channel.Init(kRuntime + "/no-such-voice"), kel::mbrola::kBadDatabase);
    int16_t block[10];
    EXPECT_LT(channel.Read(block, 10), 0);
    EXPECT_LT(channel.Write("a 10\n"), 0);
}

} // namespace
