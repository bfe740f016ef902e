// The eSpeak voice's synthesizer over the process's eSpeak runtime: audio to
// the SAPI site at the output rate, parameters from SAPI and the fragment,
// spelling, abort, and a data folder eSpeak cannot use.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "engines/sembrel/espeak/espeak_synth.h"
#include "platform/sapi/engine_site.h"
#include "platform/text/utf.h"
#include "platform/win/message_box.h"
#include "testing/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr const wchar_t* kSentence = L"[[ket'Ab]] [[Xub]] [[man]] [[rA]] Windows [[bAz]] [[k'ard]] ";

// The folder that holds the installed data, as the user names it in voices.ini.
std::wstring DataParent() { return kel::text::Utf8ToWide(fs::path(KELMORO_ESPEAK_DATA).parent_path().string()); }

std::vector<int16_t> Samples(const kel::sapi::CEngineSite& site) {
    std::vector<uint8_t> bytes = site.Audio();
    std::vector<int16_t> out(bytes.size() / 2);
    std::memcpy(out.data(), bytes.data(), out.size() * 2);
    return out;
}

int Peak(const std::vector<int16_t>& samples) {
    int peak = 0;
    for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

SPVSTATE Normal() {
    SPVSTATE state {};
    state.Volume = 100;
    return state;
}

TEST(EspeakSynth, SpeaksASentenceAtTheOutputRateWithoutResampling) {
    CEspeakSynth synth(DataParent(), 22050, 1);
    EXPECT_EQ(synth.EspeakRate(), 22050);
    EXPECT_EQ(synth.BaseRate(), 175);
    EXPECT_EQ(synth.BasePitch(), 50);

    kel::sapi::CEngineSite site;
    synth.SetSite(&site);
    EXPECT_FALSE(synth.Speak(kSentence, Normal(), {}));
    std::vector<int16_t> samples = Samples(site);
    EXPECT_GT(samples.size(), 22050u) << "seven words last more than a second";
    EXPECT_GT(Peak(samples), 2000);
    EXPECT_TRUE(site.Events().empty()) << "the eSpeak voice sends no events";

    // The request's SAPI rate and the fragment's volume reach eSpeak.
    kel::sapi::CEngineSite fast;
    synth.SetSite(&fast);
    SPVSTATE quiet = Normal();
    quiet.Volume = 50;
    EXPECT_FALSE(synth.Speak(kSentence, quiet, {100, 5}));
    EXPECT_EQ(synth.LastParameters().rate, 310);
    EXPECT_EQ(synth.LastParameters().volume, 50);
    std::vector<int16_t> faster = Samples(fast);
    EXPECT_LT(faster.size(), samples.size() * 3 / 4);
    EXPECT_LT(Peak(faster), Peak(samples));
}

TEST(EspeakSynth, ResamplesToOtherOutputRatesAndChannels) {
    kel::sapi::CEngineSite reference;
    {
        CEspeakSynth synth(DataParent(), 22050, 1);
        synth.SetSite(&reference);
        synth.Speak(kSentence, Normal(), {});
    }
    const double length = static_cast<double>(Samples(reference).size());
    ASSERT_GT(length, 0);
    const struct { uint32_t rate, channels; } formats[] = {{16000, 1}, {44100, 1}, {11025, 2}};
    for (const auto& f : formats) {
        CEspeakSynth synth(DataParent(), f.rate, f.channels);
        kel::sapi::CEngineSite site;
        synth.SetSite(&site);
        EXPECT_FALSE(synth.Speak(kSentence, Normal(), {}));
        std::vector<int16_t> samples = Samples(site);
        const double frames = static_cast<double>(samples.size()) / f.channels;
        EXPECT_NEAR(frames, length * f.rate / 22050.0, 0.02 * length * f.rate / 22050.0) << f.rate;
        EXPECT_GT(Peak(samples), 2000) << f.rate;
        if (f.channels == 2) {
            bool same = true;
            for (size_t i = 0; i + 1 < samples.size(); i += 2) same = same && samples[i] == samples[i + 1];
            EXPECT_TRUE(same) << "eSpeak's mono audio in both channels";
        }
    }
}

TEST(EspeakSynth, ALetterIsSpokenByItsName) {
    CEspeakSynth synth(DataParent(), 22050, 1);
    kel::sapi::CEngineSite site;
    synth.SetSite(&site);
    EXPECT_FALSE(synth.SpeakChar(L'\u0628'));
    EXPECT_GT(Peak(Samples(site)), 2000);
}

TEST(EspeakSynth, AbortStopsWithinABlock) {
    CEspeakSynth synth(DataParent(), 22050, 1);
    kel::sapi::CEngineSite whole;
    synth.SetSite(&whole);
    synth.Speak(kSentence, Normal(), {});

    kel::sapi::CEngineSite site;
    site.AbortAfterBytes(4000);
    synth.SetSite(&site);
    EXPECT_TRUE(synth.Speak(kSentence, Normal(), {}));
    // eSpeak's blocks last 100 ms: 4,410 bytes at most after the request.
    EXPECT_LE(site.BytesWritten(), 4000u + 4410u);
    EXPECT_LT(site.BytesWritten(), whole.BytesWritten() / 2);
    EXPECT_TRUE(synth.SpeakChar(L'\u0628')) << "a site that asks to abort gets no more audio";
    EXPECT_LE(site.BytesWritten(), 4000u + 4410u);
}

TEST(EspeakSynth, AFolderWithoutDataBeepsInsteadOfSpeaking) {
    kel::testing::ScratchDir dir("espeak-synth-nodata");
    for (const std::wstring& folder : {dir.Folder(), std::wstring()}) {
        CEspeakSynth synth(folder, 22050, 1);
        EXPECT_EQ(synth.EspeakRate(), -1);
        kel::sapi::CEngineSite site;
        synth.SetSite(&site);
        EXPECT_FALSE(synth.Speak(kSentence, Normal(), {}));
        EXPECT_FALSE(synth.SpeakChar(L'a'));
        EXPECT_EQ(site.BytesWritten(), 0u);
    }
    // A synthesizer made afterwards with the right folder speaks again.
    CEspeakSynth synth(DataParent(), 22050, 1);
    kel::sapi::CEngineSite site;
    synth.SetSite(&site);
    synth.Speak(kSentence, Normal(), {});
    EXPECT_GT(site.BytesWritten(), 0u);
}

TEST(EspeakSynth, WithoutASiteNothingIsSpokenAndShutdownForgetsIt) {
    CEspeakSynth synth(DataParent(), 22050, 1);
    EXPECT_FALSE(synth.Speak(kSentence, Normal(), {}));
    kel::sapi::CEngineSite site;
    synth.SetSite(&site);
    synth.Shutdown();
    EXPECT_FALSE(synth.Speak(kSentence, Normal(), {}));
    EXPECT_EQ(site.BytesWritten(), 0u);
}

} // namespace
