// The process's eSpeak runtime with Debian's espeak-ng and its data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/espeak/runtime.h"
#include "platform/text/utf.h"
#include "testing/repeat.h"
#include "testing/scratch_dir.h"

namespace kel::espeak {
namespace {

using kel::testing::Repeat;

namespace fs = std::filesystem;

// A Persian word in eSpeak's phoneme input.
constexpr const wchar_t* kPersianPhonemes = L"[[s'alA:m]] [[dOnj'A:]]";

struct Collected {
    std::vector<short> samples;
    int calls = 0;
    int stopAtCall = 0; // answer 1 at this call; 0 never
    std::thread::id thread;
    bool otherThread = false;
};

int Collect(const short* samples, int count, void* context) {
    auto* c = static_cast<Collected*>(context);
    ++c->calls;
    if (c->thread != std::thread::id() && c->thread != std::this_thread::get_id()) c->otherThread = true;
    c->samples.insert(c->samples.end(), samples, samples + count);
    return c->calls == c->stopAtCall ? 1 : 0;
}

SpeakRequest PersianRequest(Collected* collected, const std::wstring& text = kPersianPhonemes) {
    SpeakRequest request;
    request.text = text;
    request.voice = "persian";
    request.callback = Collect;
    request.context = collected;
    return request;
}

// eSpeak's output length varies by a few samples from one run to the next.
void ExpectAboutAsLong(const Collected& a, const Collected& b) {
    EXPECT_NEAR(static_cast<double>(a.samples.size()), static_cast<double>(b.samples.size()),
                0.01 * static_cast<double>(b.samples.size()));
}

int Peak(const std::vector<short>& samples) {
    int peak = 0;
    for (short s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

// The installed data folder's parent, as the user would name it.
std::wstring SystemDataParent() { return text::Utf8ToWide(fs::path(KELMORO_ESPEAK_DATA).parent_path().string()); }

class EspeakRuntime : public ::testing::Test {
protected:
    void SetUp() override {
        InitialiseResult result = Runtime::Instance().Initialise(SystemDataParent());
        ASSERT_TRUE(result.ok) << text::WideToUtf8(result.error);
    }
    Runtime& runtime = Runtime::Instance();
};

TEST_F(EspeakRuntime, PersianPhonemesGiveAudioAt22050Hz) {
    EXPECT_EQ(runtime.SampleRate(), 22050);
    Collected collected;
    EXPECT_EQ(runtime.Speak(PersianRequest(&collected)), SpeakResult::Completed);
    EXPECT_GT(collected.samples.size(), 22050u / 4);
    EXPECT_GT(Peak(collected.samples), 2000);
}

TEST_F(EspeakRuntime, ACharacterIsSpokenThroughSsml) {
    Collected collected;
    SpeakRequest request = PersianRequest(&collected, L"\u0628");
    request.form = TextForm::Character;
    EXPECT_EQ(runtime.Speak(request), SpeakResult::Completed);
    EXPECT_GT(Peak(collected.samples), 2000);

    request.text = L"ab";
    EXPECT_EQ(runtime.Speak(request), SpeakResult::InvalidRequest);
}

TEST_F(EspeakRuntime, EachRequestGetsItsOwnContextAndSettings) {
    Collected slow, fast, again;
    SpeakRequest request = PersianRequest(&slow);
    request.rate = 100;
    EXPECT_EQ(runtime.Speak(request), SpeakResult::Completed);
    request = PersianRequest(&fast);
    request.rate = 350;
    EXPECT_EQ(runtime.Speak(request), SpeakResult::Completed);
    // No rate given: eSpeak's default, not the last request's.
    EXPECT_EQ(runtime.Speak(PersianRequest(&again)), SpeakResult::Completed);
    ASSERT_GT(slow.calls, 0);
    ASSERT_GT(fast.calls, 0);
    EXPECT_GT(slow.samples.size(), fast.samples.size() * 2);
    EXPECT_GT(again.samples.size(), fast.samples.size());
    EXPECT_LT(again.samples.size(), slow.samples.size());
    EXPECT_EQ(runtime.DefaultParameter(Parameter::Rate), 175);
    EXPECT_EQ(runtime.DefaultParameter(Parameter::Pitch), 50);
}

TEST_F(EspeakRuntime, VoiceByLanguageAndUnknownVoice) {
    Collected collected;
    SpeakRequest request = PersianRequest(&collected, L"bom dia");
    request.voice.clear();
    request.language = "pt-br";
    EXPECT_EQ(runtime.Speak(request), SpeakResult::Completed);
    EXPECT_GT(Peak(collected.samples), 2000);

    request.voice = "no-such-voice";
    EXPECT_EQ(runtime.Speak(request), SpeakResult::VoiceNotFound);
    request.callback = nullptr;
    request.voice = "persian";
    EXPECT_EQ(runtime.Speak(request), SpeakResult::InvalidRequest);
}

TEST_F(EspeakRuntime, TwoThreadsSpeakingInTurnKeepTheirOwnCallbacks) {
    constexpr int kRounds = 4;
    Collected perThread[2];
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t) {
        threads.emplace_back([&, t] {
            perThread[t].thread = std::this_thread::get_id();
            for (int i = 0; i < kRounds; ++i) {
                SpeakRequest request = PersianRequest(&perThread[t]);
                request.pitch = t == 0 ? 30 : 70;
                EXPECT_EQ(runtime.Speak(request), SpeakResult::Completed);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    Collected single;
    ASSERT_EQ(runtime.Speak(PersianRequest(&single)), SpeakResult::Completed);
    for (const Collected& c : perThread) {
        EXPECT_FALSE(c.otherThread);
        // Every round's audio reached this thread's context, none of the other's.
        EXPECT_NEAR(static_cast<double>(c.samples.size()), kRounds * static_cast<double>(single.samples.size()),
                    0.2 * kRounds * single.samples.size());
    }
}

TEST_F(EspeakRuntime, AbortStopsAtTheBlockThatAnswered) {
    Collected full;
    ASSERT_EQ(runtime.Speak(PersianRequest(&full, std::wstring(kPersianPhonemes) + L" " + kPersianPhonemes)),
              SpeakResult::Completed);
    ASSERT_GT(full.calls, 3);

    Collected stopped;
    stopped.stopAtCall = 2;
    EXPECT_EQ(runtime.Speak(PersianRequest(&stopped, std::wstring(kPersianPhonemes) + L" " + kPersianPhonemes)),
              SpeakResult::Aborted);
    EXPECT_EQ(stopped.calls, 2);

    // The next request is whole again.
    Collected after;
    EXPECT_EQ(runtime.Speak(PersianRequest(&after, std::wstring(kPersianPhonemes) + L" " + kPersianPhonemes)),
              SpeakResult::Completed);
    ExpectAboutAsLong(after, full);
}

// espeak-ng aborts the whole program on about 85 of these letters in one
// request: the runtime speaks such a text in several.
TEST_F(EspeakRuntime, LongRunsOfDottedLettersAreSpokenWholeOnEveryVoice) {
    const std::wstring texts[] = {
        Repeat(L"x.y.z.", 40),
        Repeat(L"a.", 300),
        Repeat(L"U.S. ", 100),
        Repeat(L"a.b., ", 100),
        Repeat(L"\u00E9.", 150),
        Repeat(L"\U0001D400.", 100),
        std::wstring(kPersianPhonemes) + L" " + Repeat(L"e.g.", 100) + L" " + kPersianPhonemes,
        L"x." + std::wstring(170, L'w'),
        Repeat(L"x.y.z.", 4) + std::wstring(150, L'w'),
    };
    for (const char* language : {"", "en", "fr"}) {
        for (const std::wstring& text : texts) {
            Collected collected;
            SpeakRequest request = PersianRequest(&collected, text);
            if (*language) {
                request.voice.clear();
                request.language = language;
                request.form = TextForm::Plain;
            }
            EXPECT_EQ(runtime.Speak(request), SpeakResult::Completed) << language;
            EXPECT_GT(collected.samples.size(), text.size() * 500) << language; // letter names, not silence
        }
    }
    // A stop in one piece is the end of the whole request.
    Collected stopped;
    stopped.stopAtCall = 2;
    EXPECT_EQ(runtime.Speak(PersianRequest(&stopped, Repeat(L"a.", 300))), SpeakResult::Aborted);
    EXPECT_EQ(stopped.calls, 2);
}

// espeak-ng keeps about 200 phoneme characters of a word and 1,000 phonemes
// of a clause, and drops the rest: twice the word or the clause must give
// about twice the audio.
TEST_F(EspeakRuntime, LongWordsAndClausesAreHeardToTheirLastLetter) {
    const std::wstring units[] = {L"w",  L"qxzwv",   L"abcdefghij", L"\u011F", L"\U0001F600", L"ab12",
                                  L"w ", L"\u011F ", L"qxz ",       L"1 ",     L"a. "};
    for (const std::wstring& unit : units) {
        size_t samples[2] = {};
        for (size_t twice = 1; twice <= 2; ++twice) {
            Collected collected;
            SpeakRequest request = PersianRequest(&collected, Repeat(unit, 400 / unit.size() * twice));
            EXPECT_EQ(runtime.Speak(request), SpeakResult::Completed);
            samples[twice - 1] = collected.samples.size();
        }
        EXPECT_GT(static_cast<double>(samples[1]), 1.7 * static_cast<double>(samples[0])) << text::WideToUtf8(unit);
    }
}

int CallBackIn(const short*, int, void* context) {
    auto* result = static_cast<SpeakResult*>(context);
    SpeakRequest inner;
    inner.text = L"a";
    inner.voice = "persian";
    inner.callback = Collect;
    *result = Runtime::Instance().Speak(inner);
    return 1;
}

TEST_F(EspeakRuntime, ACallbackCannotCallTheRuntime) {
    SpeakResult inner = SpeakResult::Completed;
    SpeakRequest request;
    request.text = kPersianPhonemes;
    request.voice = "persian";
    request.callback = CallBackIn;
    request.context = &inner;
    EXPECT_EQ(runtime.Speak(request), SpeakResult::Aborted);
    EXPECT_EQ(inner, SpeakResult::InvalidRequest);
}

TEST_F(EspeakRuntime, AChangedDataFolderIsOneMoreInitialisation) {
    Collected before;
    ASSERT_EQ(runtime.Speak(PersianRequest(&before)), SpeakResult::Completed);
    std::wstring first = runtime.DataFolder();

    // The same data under another folder, with eSpeak's older folder name.
    testing::ScratchDir scratch("espeak-data-folder");
    fs::create_directory_symlink(text::WideToUtf8(first), scratch.Path() / "espeak-data");
    InitialiseResult result = runtime.Initialise(scratch.Folder());
    ASSERT_TRUE(result.ok) << text::WideToUtf8(result.error);
    EXPECT_EQ(runtime.DataFolder(), text::Utf8ToWide((scratch.Path() / "espeak-data").string()));

    Collected after;
    EXPECT_EQ(runtime.Speak(PersianRequest(&after)), SpeakResult::Completed);
    ExpectAboutAsLong(after, before);

    // The data folder itself names the same data: nothing changes.
    EXPECT_TRUE(runtime.Initialise(text::Utf8ToWide((scratch.Path() / "espeak-data").string()) + L"/").ok);
    EXPECT_EQ(runtime.DataFolder(), text::Utf8ToWide((scratch.Path() / "espeak-data").string()));

    // A voice's start beside others never starts a running runtime again;
    // a voice it selects that eSpeak does not have leaves the next request
    // its own voice.
    EXPECT_TRUE(runtime.Prepare(first).ok);
    EXPECT_EQ(runtime.DataFolder(), text::Utf8ToWide((scratch.Path() / "espeak-data").string()));
    EXPECT_TRUE(runtime.Prepare(first, "no-such-voice").ok);
    Collected prepared;
    EXPECT_EQ(runtime.Speak(PersianRequest(&prepared)), SpeakResult::Completed);
    ExpectAboutAsLong(prepared, before);

    // And back: the runtime keeps speaking.
    ASSERT_TRUE(runtime.Initialise(first).ok);
    Collected back;
    EXPECT_EQ(runtime.Speak(PersianRequest(&back)), SpeakResult::Completed);
    ExpectAboutAsLong(back, before);
}

TEST_F(EspeakRuntime, AnInvalidFolderIsRefusedAndTheRuntimeStays) {
    testing::ScratchDir scratch("espeak-invalid");
    scratch.Write("espeak-ng-data/phontab", ""); // the other files are missing
    scratch.Write("plain.txt", "x");
    const std::wstring refused[] = {
        L"/",
        scratch.File("missing"),
        scratch.File("plain.txt"),
        scratch.Folder(),
        scratch.File("espeak-ng-data"),
        L"/" + std::wstring(200, L'a'),
    };
    std::wstring before = runtime.DataFolder();
    for (const std::wstring& folder : refused) {
        SCOPED_TRACE(text::WideToUtf8(folder));
        InitialiseResult result = runtime.Initialise(folder);
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.error.empty());
    }
    EXPECT_TRUE(runtime.IsInitialised());
    EXPECT_EQ(runtime.DataFolder(), before);
    Collected collected;
    EXPECT_EQ(runtime.Speak(PersianRequest(&collected)), SpeakResult::Completed);
}

TEST(EspeakRuntimeStart, NothingIsSpokenBeforeInitialisation) {
    Collected collected;
    EXPECT_EQ(Runtime::Instance().Speak(PersianRequest(&collected)), SpeakResult::NotInitialised);
    EXPECT_EQ(Runtime::Instance().SampleRate(), 0);
    EXPECT_EQ(collected.calls, 0);
    InitialiseResult result = Runtime::Instance().Initialise(L"/nonexistent/espeak");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find(L"/nonexistent/espeak"), std::wstring::npos);
    EXPECT_FALSE(Runtime::Instance().IsInitialised());
}

} // namespace
} // namespace kel::espeak
