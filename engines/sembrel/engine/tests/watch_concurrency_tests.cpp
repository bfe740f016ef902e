// The folder watcher while voices speak and are released: with the shipped
// analysis, a word added to the user dictionary is spoken its new way; two
// voices speak whole while a third thread rewrites their settings and the
// user dictionary; and voice objects of the engine module, released while
// voices.ini is rewritten, go within a second each.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engines/sembrel/eloquence/tests/eci_call_log.h"
#include "engines/sembrel/engine/dravik_binding.h"
#include "engines/sembrel/engine/engine_lock.h"
#include "engines/sembrel/engine/phone_line_duration.h"
#include "engines/sembrel/engine/sembrel_ids.h"
#include "engines/sembrel/engine/shared_state.h"
#include "engines/sembrel/engine/tests/speaking_fixture.h"
#include "engines/sembrel/engine/tests/watch_fixture.h"
#include "platform/sapi/engine_site.h"
#include "platform/sapi/fragment_builder.h"
#include "platform/sapi/voice_loader.h"
#include "platform/sapi/voice_token.h"
#include "platform/win/registry.h"

using namespace sembrel_test;

namespace {

// A word no lexicon has, and the lexicon's pronunciations of two that it has.
const std::wstring kNewWord = L"\u0632\u0628\u0644\u0648\u06a9"; // زبلوک
const std::wstring kBook = L"\u06a9\u062a\u0627\u0628";          // کتاب, ceta:b
const std::wstring kPeace = L"\u0633\u0644\u0627\u0645";         // سلام, sala:m
const std::wstring kSentence =
    L"\u0627\u0645\u0631\u0648\u0632 \u0647\u0648\u0627 \u062e\u0648\u0628 \u0627\u0633\u062a.";

std::wstring NewWordSaid(const char* phones) {
    return L"; the user's own\r\n" + kNewWord + L"#" + kel::text::Utf8ToWide(phones) + L"#Nc-s\r\n";
}

// How long the phone lines last that the shipped analysis gives the text for
// a voice (its index), at the normal rate; asked as the engine asks, under the
// engine lock, on the handle the voices share.
double PhoneLinesMs(int32_t voiceIndex, const std::wstring& text) {
    std::string error;
    const sembrel::DravikExports* dravik = sembrel::BindDravik(RuntimeFolder() + L"libdravik.so", error);
    if (!dravik) {
        ADD_FAILURE() << error;
        return 0;
    }
    std::lock_guard lock(sembrel::EngineLock());
    CTextAnalyzer* handle = dravik->load((RuntimeFolder() + L"settings.xml").c_str(), 0, voiceIndex, 0, 0);
    double ms = 0;
    auto sum = [](CTextAnalyzer*, TextFragment* first, TextFragment* last, void* context) -> int32_t {
        for (TextFragment* f = first; f; f = f == last ? nullptr : f->next)
            for (WordNode* w = f->words; w; w = w->next)
                *static_cast<double*>(context) += sembrel::PhoneLinesDurationMs(w->phones);
        return 0;
    };
    dravik->registerCallback(handle, sum, &ms);
    dravik->setOptions(handle, DRAVIK_OPTION_VOICE_INDEX, voiceIndex);
    sembrel::Shared().analysisVoiceIndex = voiceIndex;
    TextFragment fragment {};
    fragment.text = text.c_str();
    fragment.length = static_cast<int32_t>(text.size());
    TextFragment* first = &fragment;
    dravik->veskWords(handle, &first);
    dravik->clearWords(handle, &first);
    dravik->unload(handle);
    return ms;
}

const char* const kTwoVoices = "[general]\ndigits=0\n"
                               "[voice0]\ntoken-id=Kelmoro3-Dalo\nen-name=Dalo\neloquence_default_rate=50\n"
                               "[voice1]\ntoken-id=Kelmoro3-Feru\nen-name=Feru\neloquence_default_rate=50\n";

} // namespace

TEST(WatchWithAnalysis, AWordAddedToTheUserDictionaryIsSpokenItsNewWayAtTheNextSpeak) {
    InstallFolder install("watch-dictionary", false);
    install.WriteVoicesIni(kTwoVoices);
    WriteDictionary(install, "UserDictionary.dict", L"; the user's own\r\n");
    Speaker dalo(RuntimeFolder(), kDaloToken, L"ir1", sembrel::HostMode::Other);
    ASSERT_TRUE(dalo.started);
    const std::vector<int16_t> book = dalo.SpeakText(kBook).samples;
    ASSERT_FALSE(book.empty());
    ASSERT_NE(dalo.SpeakText(kNewWord).samples, book) << "guessed another way before";

    WriteDictionary(install, "UserDictionary.dict", NewWordSaid("ceta:b"));
    EXPECT_TRUE(WaitUntil([&] { return dalo.SpeakText(kNewWord).samples == book; }));
}

TEST(WatchWithAnalysis, TwoVoicesSpeakWholeWhileTheirSettingsAndDictionaryAreRewritten) {
    InstallFolder install("watch-two-voices", false);
    EciCallLog eci("watch-two-voices-eci");
    install.WriteVoicesIni(kTwoVoices);
    WriteDictionary(install, "UserDictionary.dict", NewWordSaid("sala:m"));
    Speaker dalo(RuntimeFolder(), kDaloToken, L"ir1", sembrel::HostMode::Other);
    Speaker feru(RuntimeFolder(), kFeruToken, L"ir3", sembrel::HostMode::Other);
    ASSERT_TRUE(dalo.started && feru.started);
    Speaker* voices[] = {&dalo, &feru};
    std::vector<int16_t> whole[2], book[2];
    for (int v = 0; v < 2; ++v) {
        whole[v] = voices[v]->SpeakText(kSentence).samples;
        book[v] = voices[v]->SpeakText(kBook).samples;
        ASSERT_FALSE(whole[v].empty());
    }
    ASSERT_NE(whole[0], whole[1]) << "each voice its own";
    // As long as its phone lines: at the voice's rate ratio (0.9 at SAPI rate 0), in 22,050 Hz samples.
    for (int v = 0; v < 2; ++v) {
        const double expected = PhoneLinesMs(v, kSentence) * 0.9 * 22.05;
        EXPECT_NEAR(static_cast<double>(whole[v].size()), expected, 0.01 * expected) << "voice " << v;
    }
    const size_t started = eci.Lines("eciCopyVoice").size();
    auto applied = [&] { return eci.Lines("eciCopyVoice").size() - started; };

    std::atomic<bool> writing {true};
    std::thread writer([&] {
        for (int i = 0; writing; ++i) {
            // A rate base each time new, so every re-application sends it to both Eloquence threads.
            const std::wstring rate = std::to_wstring(40 + i % 50);
            WriteKey(L"general", L"digits", i % 2 ? L"1" : L"0");
            WriteKey(L"voice0", L"eloquence_default_rate", rate.c_str());
            WriteKey(L"voice1", L"eloquence_default_rate", rate.c_str());
            WriteDictionary(install, "UserDictionary.dict", NewWordSaid(i % 2 ? "ceta:b" : "sala:m"));
            std::this_thread::sleep_for(std::chrono::milliseconds(150 + 70 * (i % 3)));
        }
    });
    std::atomic<int> spoken[2] = {0, 0};
    std::vector<std::thread> speakers;
    for (int v = 0; v < 2; ++v) {
        speakers.emplace_back([&, v] {
            // A few seconds of rewrites, a few requests and re-applications however slow the build.
            const auto start = Clock::now();
            while ((Clock::now() - start < 4s || spoken[v] < 3 || applied() < 4) && Clock::now() - start < 60s) {
                const std::vector<int16_t> samples = voices[v]->SpeakText(kSentence).samples;
                EXPECT_EQ(samples.size(), whole[v].size()) << "voice " << v;
                EXPECT_TRUE(samples == whole[v]) << "voice " << v;
                ++spoken[v];
                // A host's gap between requests, in which the watcher may take the voice's lock.
                std::this_thread::sleep_for(30ms);
            }
        });
    }
    for (std::thread& t : speakers) t.join();
    writing = false;
    writer.join();
    EXPECT_GE(spoken[0], 3);
    EXPECT_GE(spoken[1], 3);
    EXPECT_GE(applied(), 4u) << "the watchers applied settings meanwhile";

    // The dictionary as last written is the one both voices read.
    WriteDictionary(install, "UserDictionary.dict", NewWordSaid("ceta:b"));
    for (int v = 0; v < 2; ++v)
        EXPECT_TRUE(WaitUntil([&] { return voices[v]->SpeakText(kNewWord).samples == book[v]; })) << v;
}

namespace {

// The engine module loaded as a host loads it, with its Dalo token registered.
class EngineModule {
public:
    EngineModule() : install("watch-module") {
        install.Copy(SEMBREL_LIBRARY, "libsembrel.so");
        // The module's registry layer finds registry/ beside its folder; this one is told.
        kel::win::SetRegistryFolder(install.folder.dir.Folder() + L"registry/");
        library_ = dlopen((install.install / "libsembrel.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(library_, nullptr) << dlerror();
        auto reg = reinterpret_cast<DllRegisterServerFn>(dlsym(library_, "DllRegisterServer"));
        EXPECT_EQ(reg(), S_OK);
        EXPECT_EQ(kel::sapi::RegisterVoiceToken({L"Kelmoro3-Dalo",
                                                 L"Kelmoro3-Dalo",
                                                 CLSID_BrovaTTSEngine,
                                                 {{L"Voice", L"ir1"}},
                                                 {{L"Name", L"Kelmoro3-Dalo"}}}),
                  S_OK);
    }
    ~EngineModule() { kel::win::SetRegistryFolder(L""); }

    InstallFolder install;

private:
    void* library_ = nullptr;
};

} // namespace

TEST(WatchWhileReleasing, VoiceObjectsReleasedWhileVoicesIniIsRewrittenGoWithinASecond) {
    EngineModule module;
    module.install.WriteVoicesIni("[voice0]\ntoken-id=Kelmoro3-Dalo\nen-name=Dalo\n");
    std::atomic<bool> writing {true};
    std::thread writer([&] {
        for (int i = 0; writing; ++i) {
            // The settings program's writes, and a rewrite in place that may be read half done.
            if (i % 3 == 2)
                module.install.WriteVoicesIni("[general]\ndigits=" + std::to_string(i % 2) +
                                              "\n[voice0]\ntoken-id=Kelmoro3-Dalo\nen-name=Dalo\n");
            else
                WriteKey(L"general", L"digits", i % 2 ? L"1" : L"0");
            std::this_thread::sleep_for(std::chrono::milliseconds(60 + 40 * (i % 3)));
        }
    });
    const int rounds = 10;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        kel::sapi::Voice voice;
        std::wstring error;
        ASSERT_EQ(kel::sapi::CreateVoice(L"Kelmoro3-Dalo", voice, error), S_OK) << kel::text::WideToUtf8(error);
        if (round % 2) {
            kel::sapi::CEngineSite site;
            auto fragments = kel::sapi::BuildTextFragments(L"\u0645\u062a\u0646");
            EXPECT_EQ(voice.engine->Speak(0, SPDFID_WaveFormatEx, nullptr, fragments->First(), &site), S_OK);
        }
        // Released at another point of the watcher's round each time, on this
        // thread or on another one.
        std::this_thread::sleep_for(std::chrono::milliseconds(300 + (round * 137) % 900));
        auto release = [&voice] {
            const auto start = Clock::now();
            voice.engine.Reset();
            voice.token.Reset();
            return Clock::now() - start;
        };
        Clock::duration took {};
        if (round % 3 == 1)
            std::thread([&] { took = release(); }).join();
        else
            took = release();
        EXPECT_LT(took, 1s);
    }
    writing = false;
    writer.join();
    EXPECT_GT(Count(module.install.DravikCalls(), "SetOptions 9 "), static_cast<size_t>(rounds))
        << "the watchers applied settings besides the starts";
}
