#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engines/sembrel/mbrola/cx_mbrola.h"
#include "platform/mbrola/tests/audio_measure.h"
#include "platform/text/utf.h"
#include "platform/win/library.h"

namespace {

const std::wstring kRuntime = kel::text::Utf8ToWide(KELMORO_RUNTIME_DIR) + L"/";
const std::wstring kTestLibs = kel::text::Utf8ToWide(KELMORO_TEST_LIB_DIR) + L"/";

TEST(CxMbrolaLoadTest, RefusesMissingLibrariesAndOnesLackingAFunction) {
    CxMbrola mbrola;
    EXPECT_FALSE(mbrola.Load(nullptr));
    EXPECT_FALSE(mbrola.Load(L""));
    EXPECT_FALSE(mbrola.Load((kTestLibs + L"nosuch.dll").c_str()));
    // The stand-in built without appendf0_Phone, the last function bound.
    EXPECT_FALSE(mbrola.Load((kTestLibs + L"mbrola_noappendf0.dll").c_str()));
    EXPECT_FALSE(mbrola.IsLoaded());
    EXPECT_FALSE(mbrola.Init((KELMORO_RUNTIME_DIR + std::string("/voices/dalo/formant-dalo")).c_str()));
    EXPECT_EQ(mbrola.WriteLine("a 10\r\n"), -1);

    EXPECT_TRUE(mbrola.Load((kRuntime + L"mbrola.dll").c_str()));
    EXPECT_TRUE(mbrola.IsLoaded());
}

// The binding's control lines and results, against a library that records.
class CxMbrolaFakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mbrola.Load((kTestLibs + L"fakembrola.dll").c_str()));
        probe = LoadLibraryW((kTestLibs + L"fakembrola.dll").c_str());
        ASSERT_NE(probe, nullptr);
        input = reinterpret_cast<const char* (*)()>(GetProcAddress(probe, "fake_mbrola_input"));
        setWriteResult = reinterpret_cast<void (*)(int)>(GetProcAddress(probe, "fake_mbrola_set_write_result"));
        flushes = reinterpret_cast<int (*)()>(GetProcAddress(probe, "fake_mbrola_flushes"));
        resets = reinterpret_cast<int (*)()>(GetProcAddress(probe, "fake_mbrola_resets"));
        mbrola.SetLogSink([this](const std::string& line) { logged.push_back(line); });
    }
    void TearDown() override { FreeLibrary(probe); }

    CxMbrola mbrola;
    HMODULE probe = nullptr;
    const char* (*input)() = nullptr;
    void (*setWriteResult)(int) = nullptr;
    int (*flushes)() = nullptr;
    int (*resets)() = nullptr;
    std::vector<std::string> logged;
};

TEST_F(CxMbrolaFakeTest, RatioLinesAreSentOnlyWhenTheyChange) {
    mbrola.SetPitchRatio(1.0f); // as at construction: nothing sent
    EXPECT_EQ(std::string(input()), "");
    EXPECT_TRUE(mbrola.Init("good"));
    EXPECT_FALSE(mbrola.Init("bad"));
    mbrola.SetPitchRatio(1.0f); // after Init every first ratio goes out
    mbrola.SetTimeRatio(1.5f);
    mbrola.SetTimeRatio(1.5f);
    mbrola.SetPitchRatio(0.6f);
    mbrola.SetPitchRatio(0.6f);
    EXPECT_EQ(std::string(input()), ";; F = 1.000000\r\n;; T = 1.500000\r\n;; F = 0.600000\r\n");
}

TEST_F(CxMbrolaFakeTest, WriteResultsFlushAndReset) {
    EXPECT_EQ(mbrola.WriteLine(""), 0);
    EXPECT_EQ(mbrola.WriteLine(nullptr), 0);
    EXPECT_EQ(mbrola.WriteLine("a 10\r\n"), 0);
    setWriteResult(0);
    EXPECT_EQ(mbrola.WriteLine("e 10\r\n"), -1); // no room now: the caller keeps it
    setWriteResult(-5);
    EXPECT_EQ(mbrola.WriteLine("o 10\r\n"), 0); // never fits: skipped and logged
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("longer than the queue"), std::string::npos);
    setWriteResult(1);
    EXPECT_EQ(std::string(input()), "a 10\r\n");

    int before = flushes();
    mbrola.Flush();
    mbrola.Reset();
    EXPECT_EQ(flushes(), before + 1);
    EXPECT_EQ(resets(), 1); // a stop drops what the library holds instead of waiting for it
    short buffer[8];
    EXPECT_EQ(mbrola.Read(buffer, 8), 3);
    EXPECT_EQ(mbrola.GetFrequency(), 22050);
}

// A few lines spoken through the binding and the stand-in, and the audio checked.
class CxMbrolaSpeechTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(mbrola.Load((kRuntime + L"mbrola.dll").c_str()));
        ASSERT_TRUE(mbrola.Init((KELMORO_RUNTIME_DIR + std::string("/voices/dalo/formant-dalo")).c_str()));
        mbrola.SetLogSink([this](const std::string& line) { logged.push_back(line); });
    }

    kel::testing::Samples Speak(const std::vector<std::string>& lines) {
        for (const std::string& line : lines) EXPECT_EQ(mbrola.WriteLine(line.c_str()), 0) << line;
        mbrola.Flush();
        kel::testing::Samples out;
        short block[2048];
        int n;
        while ((n = mbrola.Read(block, 2048)) > 0) out.insert(out.end(), block, block + n);
        return out;
    }

    CxMbrola mbrola;
    std::vector<std::string> logged;
};

TEST_F(CxMbrolaSpeechTest, AudioFollowsDurationsPitchPausesAndVolume) {
    const int rate = mbrola.GetFrequency();
    ASSERT_EQ(rate, 16000);
    const float timeRatio = 1.25f;
    mbrola.SetTimeRatio(timeRatio);
    mbrola.SetVolumeRatio(1.0f);
    const std::vector<std::string> lines = {"_ 40 \r\n", "a 160 15 100 50 120 85 140 \r\n", "s 80 \r\n",
                                            "_ 60 \r\n", "o 120 1 130 100 130 \r\n",        "_ 50 \r\n"};
    const int ms[] = {40, 160, 80, 60, 120, 50};
    kel::testing::Samples audio = Speak(lines);

    int totalMs = 0;
    for (int d : ms) totalMs += d;
    ASSERT_EQ(audio.size(), static_cast<size_t>(totalMs * timeRatio * rate / 1000));

    auto at = [&](int phone) {
        int before = 0;
        for (int i = 0; i < phone; ++i) before += ms[i];
        return static_cast<size_t>(before * timeRatio * rate / 1000);
    };
    for (int pause : {0, 3, 5})
        for (size_t k = at(pause); k < at(pause) + size_t(ms[pause] * timeRatio * rate / 1000); ++k)
            ASSERT_EQ(audio[k], 0) << "pause " << pause << " at " << k;

    // The pitch over the vowel follows its points: 100 Hz at 15 %, 120 at 50 %, 140 at 85 %.
    size_t start = at(1), length = size_t(160 * timeRatio * rate / 1000);
    for (double pos : {25.0, 40.0, 50.0, 60.0, 75.0}) {
        double asked = pos <= 50 ? 100 + 20 * (pos - 15) / 35 : 120 + 20 * (pos - 50) / 35;
        size_t centre = start + size_t(pos / 100 * double(length));
        auto p = kel::testing::MeasurePeriodicity(audio, centre - 320, centre + 320, rate);
        EXPECT_NEAR(p.pitch, asked, 0.05 * asked) << "at " << pos << " %";
    }
    auto flat = kel::testing::MeasurePeriodicity(audio, at(4) + 600, at(4) + 1240, rate);
    EXPECT_NEAR(flat.pitch, 130, 0.05 * 130);

    // The same lines at half the volume ratio: every sample halves. The time
    // ratio stays as it was, so no new control line is needed.
    mbrola.SetTimeRatio(timeRatio);
    mbrola.SetVolumeRatio(0.5f);
    kel::testing::Samples half = Speak(lines);
    ASSERT_EQ(half.size(), audio.size());
    for (size_t i = 0; i < audio.size(); ++i) ASSERT_NEAR(half[i], audio[i] / 2.0, 1.0) << i;
    EXPECT_GT(kel::testing::Peak(audio), 4000);
    EXPECT_TRUE(logged.empty());
}

TEST_F(CxMbrolaSpeechTest, ALineTooLongForTheQueueIsSkippedAndTheFlushEnds) {
    std::string huge = ";" + std::string(20000, 'x') + "\r\n";
    kel::testing::Samples audio = Speak({huge, "a 50 \r\n"});
    EXPECT_EQ(audio.size(), 800u);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("longer than the queue"), std::string::npos);
}

} // namespace
