// The voices as a fresh installation starts them: the voices.ini the set-up
// writes gives each diphone voice the whole reading (letter-to-sound, the
// predicted prosody, the ezafe) from its start, and English words a voice of
// the Persian voice's sex; a word the lexicon lacks reads the same before
// and after a change of settings that loads the analysis again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engines/sembrel/eloquence/tests/eci_call_log.h"
#include "engines/sembrel/engine/tests/speaking_fixture.h"
#include "engines/sembrel/engine/tests/watch_fixture.h"
#include "engines/settings/default_voices_ini.h"

using namespace sembrel_test;

namespace {

std::string FreshVoicesIni() {
    return kel::ini::DefaultVoicesIni({kel::ini::InstalledVoiceOf(L"Kelmoro3-Dalo", L"Dalo", L"Male"),
                                       kel::ini::InstalledVoiceOf(L"Kelmoro3-Feru", L"Feru", L"Female")});
}

TEST(FreshInstall, EachVoiceStartsWithTheWholeReadingAndAnEnglishVoiceOfItsSex) {
    const struct {
        const wchar_t* token;
        const wchar_t* database;
        const char* load;    // voice index, then the pipeline flags
        const char* english; // the ECI preset copied: 1 adult male, 2 adult female
    } voices[] = {{kDaloToken, L"ir1", "Load settings.xml 0 0 7 0", "eciCopyVoice 1 0 = 1"},
                  {kFeruToken, L"ir3", "Load settings.xml 0 1 7 0", "eciCopyVoice 2 0 = 1"}};
    for (const auto& v : voices) {
        SCOPED_TRACE(v.load);
        InstallFolder install("fresh-install");
        EciCallLog eci("fresh-install-eci");
        install.WriteVoicesIni(FreshVoicesIni());
        Speaker voice(install, v.token, v.database);
        ASSERT_TRUE(voice.started);
        const std::string calls = install.DravikCalls();
        EXPECT_EQ(calls.substr(0, calls.find('\n')), v.load);
        EXPECT_EQ(eci.Lines("eciCopyVoice"), std::vector<std::string> {v.english});
    }
}

TEST(FreshInstall, AWordTheLexiconLacksReadsTheSameAfterASettingsChange) {
    InstallFolder install("fresh-unknown-word", false);
    install.WriteVoicesIni(FreshVoicesIni());
    WriteDictionary(install, "UserDictionary.dict", L"; the user's own\r\n");
    Speaker dalo(RuntimeFolder(), kDaloToken, L"ir1", sembrel::HostMode::Other);
    ASSERT_TRUE(dalo.started);
    const std::wstring unknown = L"\u0632\u0628\u0644\u0648\u06a9\u0633\u062a\u0627\u0646"; // زبلوکستان
    const std::vector<int16_t> before = dalo.SpeakText(unknown).samples;
    ASSERT_FALSE(before.empty());

    // The colloquial word list, which loads the analysis again.
    dalo.engine->StopFolderWatcher();
    WriteKey(L"general", L"loadamiyane", L"1");
    dalo.engine->ApplySettings();
    EXPECT_TRUE(dalo.SpeakText(unknown).samples == before);
}

} // namespace
