// The engine's start, its failures and the re-application of settings, with
// a text-analysis library that records what it is asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "engines/sembrel/eloquence/tests/eci_call_log.h"
#include "engines/sembrel/engine/shared_state.h"
#include "engines/sembrel/engine/speak_engine.h"
#include "engines/sembrel/engine/tests/install_fixture.h"
#include "platform/text/utf.h"
#include "platform/win/message_box.h"

using sembrel_test::InstallFolder;

namespace {

const char* const kVoicesIni =
    "[general]\ndigits=1\ntemplateactive=1\npuncs=3\ndiacritics=2\npunctuationsread1=5\npunctuationsread2=6\n"
    "punctuationsread3=7\nhe2noqte=1\nsystemmode=2\nforeignlanguage=4\n"
    "[voice0]\ntoken-id=Kelmoro3-Dalo\nen-name=Dalo\nforeign_voice=3\neloquence_default_rate=60\n";

const wchar_t* const kTokenId = L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech\\Voices\\Tokens\\Kelmoro3-Dalo";

class StartUp : public testing::Test {
protected:
    StartUp() : install("sembrel-start") {
        previousSink_ = kel::win::SetMessageSink([this](const kel::win::ShownMessage& m) { messages.push_back(m); });
    }
    ~StartUp() override { kel::win::SetMessageSink(previousSink_); }

    std::unique_ptr<CSpeakEngine> Engine(bool converter = true) {
        sembrel::EngineEnvironment env = sembrel::EngineEnvironment::Default();
        env.moduleFolder = install.Folder();
        if (!converter) env.newConverter = [](double, double) { return std::unique_ptr<kel::audio::Resampler>(); };
        return std::make_unique<CSpeakEngine>(env);
    }
    bool Start(CSpeakEngine& engine, const wchar_t* database = L"ir1") {
        return engine.Init(&format_, CoTaskMemStrDup(kTokenId), database);
    }

    InstallFolder install;
    sembrel_test::EciCallLog eciCalls {"sembrel-start-eci"};
    std::vector<kel::win::ShownMessage> messages;

private:
    kel::win::MessageSink previousSink_;
    WAVEFORMATEX format_ {WAVE_FORMAT_PCM, 1, 22050, 44100, 2, 16, 0};
};

} // namespace

TEST_F(StartUp, LoadsTheAnalysisWithTheFlagsThenSendsTheOptionsInOrder) {
    install.WriteVoicesIni(kVoicesIni);
    auto engine = Engine();
    ASSERT_TRUE(Start(*engine));
    EXPECT_TRUE(engine->IsInitialised());
    EXPECT_EQ(install.DravikCalls(),
              "Load settings.xml 0 0 5 0\n"
              "SetOptions 0 1\nSetOptions 5 1\nSetOptions 6 2\nSetOptions 2 5\nSetOptions 3 6\nSetOptions 4 7\n"
              "SetOptions 1 3\nSetOptions 8 1\nSetOptions 9 1\n");
    EXPECT_EQ(engine->VoiceRate(), 16000) << "the database's own rate";
    // The Eloquence thread made its synthesizer with the foreign voice and language, and the rate base.
    ASSERT_TRUE(engine->EloquenceThread() && engine->EloquenceThread()->Synth());
    const std::vector<std::string> eci = eciCalls.Lines();
    EXPECT_NE(std::find(eci.begin(), eci.end(), "eciCopyVoice 4 0 = 1"), eci.end());
    EXPECT_EQ(eci.back(), "eciSetParam 9 196608 = 65536");
    EXPECT_EQ(engine->EloquenceThread()->Synth()->RateBase(), 60);
    EXPECT_TRUE(engine->FolderWatcher().Running());
    EXPECT_TRUE(messages.empty());

    engine.reset();
    EXPECT_NE(install.DravikCalls().find("Unload\n"), std::string::npos) << "shutdown unloads the handle";
}

TEST_F(StartUp, FlagsFollowTheVoiceAndTheReadingOptions) {
    install.WriteVoicesIni("[general]\nloadamiyane=yes\nloadarabic=1\nsystemmode=3\n"
                           "[voice3]\ntoken-id=kelmoro3-DALO\nen-name=Feru\nvoice_freq=22050\n");
    auto engine = Engine();
    ASSERT_TRUE(Start(*engine));
    EXPECT_EQ(install.DravikCalls().substr(0, install.DravikCalls().find('\n')), "Load settings.xml 3 1 7 0");
    EXPECT_EQ(engine->VoiceRate(), 22050) << "voice_freq wins over the database";
}

TEST_F(StartUp, WithoutAVoiceSectionTheVoiceStartsWithItsDefaults) {
    auto engine = Engine();
    ASSERT_TRUE(Start(*engine));
    EXPECT_EQ(engine->Settings().pitch, 50);
    EXPECT_EQ(engine->Settings().eloquenceDefaultRate, 57);
}

TEST_F(StartUp, MissingNormalisationLibraryFailsTheStartWithItsMessage) {
    install.Remove("libnormaliz.so");
    auto engine = Engine();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Start(*engine));
    const std::string told = testing::internal::GetCapturedStderr();
    // The host's "did not start" follows the cause: the library and the loader's reason.
    const size_t cause = told.find("Sembrel: the voice did not start: the normalisation library " +
                                   kel::text::WideToUtf8(install.Folder()) + "normaliz.dll did not load: ");
    ASSERT_NE(cause, std::string::npos) << told;
    EXPECT_NE(told.find("libnormaliz.so", cause), std::string::npos) << told;
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, L"Can not load idn. please re-install application or contact with customer care");
    EXPECT_EQ(messages[0].type & MB_ICONERROR, MB_ICONERROR);
    EXPECT_EQ(install.DravikCalls(), "") << "nothing after the failed step runs";
    EXPECT_FALSE(engine->IsInitialised());
    EXPECT_FALSE(engine->EloquenceThread()) << "what the failed start had begun is released";
    EXPECT_EQ(eciCalls.Lines().back(), "eciDelete");
    EXPECT_FALSE(Start(*engine)) << "every start attempt fails the same way";
    EXPECT_EQ(messages.size(), 2u);
}

TEST_F(StartUp, AnalysisWithoutAHandleFailsTheStart) {
    install.FailDravikLoad();
    auto engine = Engine();
    EXPECT_FALSE(Start(*engine));
    EXPECT_FALSE(engine->IsInitialised());
    EXPECT_FALSE(engine->EloquenceThread());
}

TEST_F(StartUp, MissingDatabaseFailsAndUndoesTheStart) {
    auto engine = Engine();
    EXPECT_FALSE(Start(*engine, L"no-such-voice"));
    std::string calls = install.DravikCalls();
    EXPECT_EQ(calls.rfind("Unload\n"), calls.size() - 7) << "the handle of the failed start is given back: " << calls;
    EXPECT_FALSE(engine->IsInitialised());
    EXPECT_FALSE(engine->FolderWatcher().Running());
}

// MBROLA's database opens while the analysis loads: when both fail, the
// analysis is what the start reports, as when they were taken in turn, and the
// claim on MBROLA is given back.
TEST_F(StartUp, OfAnAnalysisAndADatabaseThatBothFailTheAnalysisIsToldAndMbrolaGivenBack) {
    for (bool analysisFails : {true, false}) {
        if (analysisFails) install.FailDravikLoad();
        auto engine = Engine();
        testing::internal::CaptureStderr();
        EXPECT_FALSE(Start(*engine, L"no-such-voice"));
        const std::string told = testing::internal::GetCapturedStderr();
        EXPECT_EQ(told.find("text-analysis library did not load") != std::string::npos, analysisFails) << told;
        EXPECT_EQ(told.find("cannot open the MBROLA voice database") != std::string::npos, !analysisFails) << told;
        EXPECT_EQ(sembrel::Shared().mbrolaUsers, 0);
        EXPECT_EQ(sembrel::Shared().mbrolaVoice, 0);
        install.LetDravikLoad();
    }
    auto good = Engine();
    EXPECT_TRUE(Start(*good));
    EXPECT_EQ(sembrel::Shared().mbrolaUsers, 1);
}

TEST_F(StartUp, FailedConverterFailsOnlyWhenTheRatesDiffer) {
    auto engine = Engine(false);
    EXPECT_FALSE(Start(*engine));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, L"SRC error");

    install.WriteVoicesIni("[voice0]\ntoken-id=Kelmoro3-Dalo\nvoice_freq=22050\n");
    auto same = Engine(false);
    EXPECT_TRUE(Start(*same)) << "audio at the output rate needs no converter";
}

TEST_F(StartUp, TheESpeakVoiceSpeaksThroughMbrolaWhenItsFolderIsNotValid) {
    install.WriteVoicesIni("[voice0]\ntoken-id=Kelmoro3-Dalo\nen-name=ESpeak\n");
    auto engine = Engine();
    ASSERT_TRUE(Start(*engine));
    EXPECT_FALSE(engine->EspeakMode());
    // Without "systemmode" the reading is the installed file's, 3: pipeline flags 7.
    EXPECT_EQ(install.DravikCalls().substr(0, 25), "Load settings.xml 0 0 7 0");

    install.WriteVoicesIni(std::string("[general]\nespeakdir=") + KELMORO_ESPEAK_DATA +
                           "\nespeakdirisvalid=1\n[voice0]\ntoken-id=Kelmoro3-Dalo\nen-name=ESpeak\n");
    auto espeak = Engine();
    ASSERT_TRUE(Start(*espeak, L"no-such-voice")) << "the eSpeak voice opens no MBROLA database";
    EXPECT_TRUE(espeak->EspeakMode());
    EXPECT_NE(install.DravikCalls().find("Load settings.xml 0 2 7 0"), std::string::npos);
}

TEST_F(StartUp, ApplySettingsReloadsOnlyForWordListsOrMode) {
    install.WriteVoicesIni(kVoicesIni);
    auto engine = Engine();
    ASSERT_TRUE(Start(*engine));
    // Applied by hand here; the watcher would apply each change once more.
    engine->StopFolderWatcher();
    std::string ini = kVoicesIni;

    install.FailDravikLoad(); // clears the record; only calls from here on are seen
    install.WriteVoicesIni("[general]\ndigits=2\nsystemmode=2\n" + ini.substr(ini.find("[voice0]")));
    engine->ApplySettings();
    std::string calls = install.DravikCalls();
    EXPECT_EQ(calls.find("Load"), std::string::npos) << calls;
    EXPECT_EQ(calls.substr(0, 13), "SetOptions 0 ");
    EXPECT_NE(calls.find("SetOptions 0 2\n"), std::string::npos);

    install.WriteVoicesIni("[general]\nloadamiyane=1\nsystemmode=2\n" + ini.substr(ini.find("[voice0]")));
    engine->ApplySettings();
    calls = install.DravikCalls();
    EXPECT_NE(calls.find("Unload\nLoad settings.xml 1 0 5 0\n"), std::string::npos)
        << "the flags of systemmode 2: " << calls;

    install.WriteVoicesIni("[general]\nloadamiyane=1\nsystemmode=2\n[voice0]\ntoken-id=Kelmoro3-Dalo\nen-name=Dalo\n"
                           "foreign_voice=1\n");
    engine->ApplySettings();
    // The three Eloquence values go again: dialect, voice and rate base.
    const std::vector<std::string> eci = eciCalls.Lines();
    ASSERT_GE(eci.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(eci.end() - 3, eci.end()),
              (std::vector<std::string> {"eciSetParam 9 65536 = 65536", "eciCopyVoice 2 0 = 1",
                                         "eciGetVoiceParam 0 2 = 81"}));
    EXPECT_EQ(engine->EloquenceThread()->Synth()->RateBase(), 57);
}
