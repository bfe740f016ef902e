// Each voice created, given a sentence and released 200 times in one process,
// as a screen reader does when the user switches voices: every cycle speaks,
// and after the 200th cycle the process holds no more than 1 MB of allocated
// memory, no more mapped files and no more threads than after the 20th.
// Under AddressSanitizer the leak check at exit covers whatever the cycles
// left behind; under ThreadSanitizer fewer cycles look for races.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "apps/speak/tests/speak_run.h"
#include "platform/sapi/engine_site.h"
#include "platform/sapi/fragment_builder.h"
#include "platform/sapi/voice_loader.h"
#include "platform/win/message_box.h"
#include "testing/memory_cycles.h"
#include "testing/scratch_dir.h"

#if defined(__SANITIZE_ADDRESS__)
// Freed memory goes back to the allocator at once: with the default
// quarantine, 200 voice cycles in one process end with the leak checker's
// own thread crashing at exit.
// Visible to the sanitizer's runtime, which looks it up in the program (hidden by default here).
extern "C" __attribute__((visibility("default"))) const char* __asan_default_options() {
    return "quarantine_size_mb=0";
}
#endif

namespace {

using kel::testing::HeldMemory;
using kel::testing::kCycles;
using kel::testing::KeptWithinAllowance;
constexpr int kSettled = kel::testing::kSettledCycle;

class VoiceCycles : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        const std::string root = dir_.Path().string();
        setenv("KELMORO_REGISTRY_DIR", (root + "/registry").c_str(), 1);
        setenv("KELMORO_USER_DIR", (root + "/user").c_str(), 1);
        setenv("XDG_STATE_HOME", (root + "/state").c_str(), 1);
        // The formant database speaks for the diphone voices: a child process of MBROLA per cycle adds nothing here.
        setenv("KELMORO_NO_NONFREE", "1", 1);
        kel::win::SetMessageSink([](const kel::win::ShownMessage&) {});
        const speak_test::ProgramRun setup = speak_test::RunIn(dir_, SPEAK_SETUP_PROGRAM);
        ASSERT_EQ(setup.status, 0) << setup.out;
    }

    // Creates the voice, speaks one sentence and releases it; the audio's size.
    size_t Cycle(const std::wstring& name) {
        kel::sapi::Voice voice;
        std::wstring error;
        if (FAILED(kel::sapi::CreateVoice(name, voice, error)) || voice.startResult != S_OK) {
            ADD_FAILURE() << "the voice did not start: " << kel::text::WideToUtf8(error);
            return 0;
        }
        GUID formatId {};
        WAVEFORMATEX* format = nullptr;
        if (FAILED(voice.engine->GetOutputFormat(&SPDFID_WaveFormatEx, nullptr, &formatId, &format)) || !format)
            return 0;
        const WAVEFORMATEX wave = *format;
        CoTaskMemFree(format);
        auto fragments = kel::sapi::BuildTextFragments(L"سلام، کتاب خوب است. Hello.");
        kel::sapi::CEngineSite site;
        voice.engine->Speak(0, formatId, &wave, fragments->First(), &site);
        return site.Audio().size();
    }

    kel::testing::ScratchDir dir_ {"voice-cycles"};
};

TEST_P(VoiceCycles, CreateSpeakReleaseTwoHundredTimesKeepsTheMemory) {
    const std::wstring name = kel::text::Utf8ToWide(GetParam());
    HeldMemory settled;
    for (int cycle = 1; cycle <= kCycles; ++cycle) {
        ASSERT_GT(Cycle(name), 0u) << "cycle " << cycle << " spoke nothing";
        if (cycle == kSettled) settled = HeldMemory::Now();
    }
    EXPECT_TRUE(KeptWithinAllowance(settled, HeldMemory::Now()));
}

INSTANTIATE_TEST_SUITE_P(EveryVoice, VoiceCycles, testing::Values("Dalo", "Feru", "Kelmoro3-ESpeak", "Eloquence"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             return name.substr(name.find('-') + 1);
                         });

} // namespace
