// A started voice's folder watcher over a real per-user folder, with the
// recording analysis library: what each kind of file operation makes the
// engine do and when, what a re-applied voices.ini sends, a rate slider
// that takes effect while the voice lives, and a new eSpeak data folder seen
// by two eSpeak voices.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>

#include "dravik/shared/lexicon/expert_dictionary_list.h"
#include "engines/sembrel/engine/engine_lock.h"
#include "engines/sembrel/engine/folder_change.h"
#include "engines/sembrel/engine/shared_state.h"
#include "engines/sembrel/engine/speech_ratios.h"
#include "engines/sembrel/engine/tests/speaking_fixture.h"
#include "engines/sembrel/engine/tests/watch_fixture.h"
#include "engines/sembrel/watcher/notify_dir_check.h"
#include "platform/espeak/runtime.h"
#include "platform/win/debug_output.h"

using namespace sembrel_test;

namespace {

const char* const kVoicesIni =
    "[general]\ndigits=1\ntemplateactive=1\npuncs=3\ndiacritics=2\npunctuationsread1=5\npunctuationsread2=6\n"
    "punctuationsread3=7\nhe2noqte=1\nsystemmode=2\n"
    "[voice0]\ntoken-id=Kelmoro3-Dalo\nen-name=Dalo\n";

// The nine options of kVoicesIni with "digits" d, in the order they are sent.
std::string NineOptions(int digits) {
    return "SetOptions 0 " + std::to_string(digits) +
           "\nSetOptions 5 1\nSetOptions 6 2\nSetOptions 2 5\nSetOptions 3 6\nSetOptions 4 7\n"
           "SetOptions 1 3\nSetOptions 8 1\nSetOptions 9 1\n";
}

class FolderWatch : public testing::Test {
protected:
    FolderWatch() : install("folder-watch") {
        install.WriteVoicesIni(kVoicesIni);
        install.ScriptAnalysis(1);
    }
    void Write(const std::string& name, const std::string& bytes) const {
        install.folder.dir.Write("user/" + name, bytes);
    }

    InstallFolder install;
};

} // namespace

TEST(FolderChange, TheActionFollowsTheFileNameInAnyCase) {
    using sembrel::FolderAction;
    const struct {
        const wchar_t* name;
        FolderAction action;
    } cases[] = {
        {L"voices.ini", FolderAction::ApplySettings},
        {L"Voices.INI", FolderAction::ApplySettings},
        {L"old-voices.ini", FolderAction::None},
        {L"UserDictionary.dict", FolderAction::ReloadDictionaries},
        {L"x.DICT", FolderAction::ReloadDictionaries},
        {L"\u0637\u0628.dict", FolderAction::ReloadDictionaries},
        {L".dict", FolderAction::ReloadDictionaries}, // longer than four characters
        {L"a.dic", FolderAction::None},
        {L"a.dict.txt", FolderAction::None},
        {L"ExpertDictionaryList.xml", FolderAction::ReloadDictionariesLater},
        {L"expertdictionarylist.XML", FolderAction::ReloadDictionariesLater},
        {L"settings.xml", FolderAction::None},
        {L"", FolderAction::None},
    };
    for (const auto& c : cases) EXPECT_EQ(sembrel::FolderActionFor(c.name), c.action) << kel::text::WideToUtf8(c.name);
}

TEST_F(FolderWatch, EachFileOperationGivesItsEngineAction) {
    using LexiconService::CExpertDictionaryWrapper;
    WriteDictionary(install, "UserDictionary.dict", L"; mine\r\n");
    for (const char* name : {"~x.dict", "a.tmp", "b.bak", ".hidden.dict", "sub/extra.dict", "notes.txt"})
        Write(name, "1");
    LexiconService::CExpertDictionaryList list {{L"Medical", {true, L"sub/extra.dict"}}};
    ASSERT_TRUE(CExpertDictionaryWrapper(LexiconService::ExpertDictionaryListPath()).SaveDictionaryList(list));
    Speaker voice(install);
    ASSERT_TRUE(voice.started);
    ASSERT_TRUE(voice.engine->FolderWatcher().Running());
    std::this_thread::sleep_for(200ms); // its first snapshot

    auto saveList = [](bool active) {
        LexiconService::CExpertDictionaryList other {{L"Medical", {active, L"sub/extra.dict"}}};
        CExpertDictionaryWrapper(LexiconService::ExpertDictionaryListPath()).SaveDictionaryList(other);
    };
    const auto settled = 2 * std::chrono::milliseconds(CNotifyDirCheck::kSettleMs);
    struct Row {
        const char* what;
        std::function<void()> change;
        size_t applied, reloaded;           // re-applications of voices.ini and dictionary reloads
        std::chrono::milliseconds earliest; // from the change to the first of them
    } rows[] = {
        {"voices.ini rewritten by the settings program's writer", [] { WriteKey(L"general", L"digits", L"2"); }, 1, 0,
         settled},
        {"a new dictionary", [&] { Write("new.dict", "1"); }, 0, 0, {}},
        {"the user dictionary rewritten", [&] { WriteDictionary(install, "UserDictionary.dict", L"; ours\r\n"); }, 0, 1,
         settled},
        {"the new dictionary rewritten", [&] { Write("new.dict", "22"); }, 0, 1, settled},
        {"the dictionary list rewritten by its writer", [&] { saveList(false); }, 0, 1,
         settled + std::chrono::milliseconds(sembrel::kDictionaryListDelayMs)},
        {"the settings and the dictionary list saved together",
         [&] {
             WriteKey(L"general", L"digits", L"1");
             saveList(true);
         },
         1, 1, settled},
        {"a dictionary whose name starts with a tilde", [&] { Write("~x.dict", "22"); }, 0, 0, {}},
        {"a .tmp file", [&] { Write("a.tmp", "22"); }, 0, 0, {}},
        {"a .bak file", [&] { Write("b.bak", "22"); }, 0, 0, {}},
        {"a hidden dictionary", [&] { Write(".hidden.dict", "22"); }, 0, 0, {}},
        {"a dictionary in a subfolder rewritten", [&] { Write("sub/extra.dict", "22"); }, 0, 1, settled},
        {"a new subfolder with a dictionary", [&] { Write("more/x.dict", "1"); }, 0, 0, {}},
        {"the dictionary in the new subfolder rewritten", [&] { Write("more/x.dict", "22"); }, 0, 1, settled},
        {"another file rewritten", [&] { Write("notes.txt", "22"); }, 0, 0, {}},
        {"a dictionary removed",
         [&] { std::filesystem::remove(install.folder.dir.Path() / "user/new.dict"); },
         0,
         0,
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CallsSince calls(install);
        const auto start = Clock::now();
        row.change();
        if (row.applied + row.reloaded == 0) {
            LetTheWatcherSettle();
            EXPECT_EQ(calls.Now(), "");
            continue;
        }
        ASSERT_TRUE(WaitUntil([&] { return calls.Applied() + calls.Reloaded() > 0; }));
        // Not before the burst has settled; how much later a busy machine
        // makes it is no fault.
        EXPECT_GE(Clock::now() - start, row.earliest);
        // All of them, then nothing more once the watcher waits again.
        WaitUntil([&] { return calls.Applied() >= row.applied && calls.Reloaded() >= row.reloaded; });
        std::this_thread::sleep_for(500ms);
        EXPECT_EQ(calls.Applied(), row.applied) << calls.Now();
        EXPECT_EQ(calls.Reloaded(), row.reloaded) << calls.Now();
    }
}

TEST_F(FolderWatch, DigitsResendTheOptionsAndAChangedWordListReloadsTheAnalysis) {
    Speaker voice(install);
    ASSERT_TRUE(voice.started);
    std::this_thread::sleep_for(200ms);

    CallsSince digits(install);
    WriteKey(L"general", L"digits", L"2");
    ASSERT_TRUE(WaitUntil([&] { return digits.Applied() == 1; }));
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(digits.Now(), NineOptions(2)) << "the nine options and no reload";

    LetTheWatcherSettle();
    CallsSince wordLists(install);
    WriteKey(L"general", L"loadamiyane", L"1");
    ASSERT_TRUE(WaitUntil([&] { return wordLists.Applied() == 1; }));
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(wordLists.Now(), "Unload\nLoad settings.xml 1 0 5 0\n" + NineOptions(2))
        << "loaded again with systemmode 2's flags";
}

TEST_F(FolderWatch, ARateRewrittenWhileTheVoiceLivesSpeedsItsNextText) {
    Speaker voice(install);
    ASSERT_TRUE(voice.started);
    const std::wstring text = L"\u0628\u0628\u0628\u0628 \u0628\u0628\u0628.";
    const double before = static_cast<double>(voice.SpeakText(text).samples.size());
    ASSERT_GT(before, 0);

    CallsSince calls(install);
    WriteKey(L"voice0", L"rate_value", L"100");
    ASSERT_TRUE(WaitUntil([&] { return calls.Applied() == 1; }));
    const double after = static_cast<double>(voice.SpeakText(text).samples.size());
    const double expected = sembrel::TimeRatio(0, 0, 100, sembrel::HostMode::Other) /
                            sembrel::TimeRatio(0, 0, 50, sembrel::HostMode::Other);
    EXPECT_NEAR(after / before, expected, 0.1 * expected);
}

// No per-user folder (a user the set-up did not run for): the voice makes
// it, says nothing, and hears the settings program's saves there (a new
// file changes nothing until it is written again).
TEST_F(FolderWatch, WithoutAPerUserFolderTheVoiceMakesItAndHearsTheSettingsProgram) {
    const std::filesystem::path user = install.folder.dir.Path() / "user";
    std::filesystem::remove_all(user);
    std::vector<std::wstring> lines;
    std::mutex linesLock;
    kel::win::DebugOutputSink previous = kel::win::SetDebugOutputSink([&](const std::wstring& text) {
        std::lock_guard lock(linesLock);
        lines.push_back(text);
    });
    {
        Speaker voice(install);
        ASSERT_TRUE(voice.started);
        EXPECT_TRUE(std::filesystem::is_directory(user));
        EXPECT_EQ(std::filesystem::status(user).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_all);
        LetTheWatcherSettle();
        WriteKey(L"general", L"digits", L"2");
        LetTheWatcherSettle();
        CallsSince calls(install);
        WriteKey(L"general", L"digits", L"1");
        EXPECT_TRUE(WaitUntil([&] { return calls.Applied() == 1; })) << calls.Now();
    }
    kel::win::SetDebugOutputSink(previous);
    std::lock_guard lock(linesLock);
    for (const std::wstring& line : lines) ADD_FAILURE() << kel::text::WideToUtf8(line);
}

TEST_F(FolderWatch, ANewESpeakFolderSeenByTwoVoicesInitialisesESpeakOnceMore) {
    const std::string data = std::filesystem::path(KELMORO_ESPEAK_DATA).parent_path().string();
    const wchar_t* const token = L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech\\Voices\\Tokens\\Kelmoro3-ESpeak";
    install.WriteVoicesIni("[general]\nespeakdir=" + data +
                           "\nespeakdirisvalid=1\n[voice1]\ntoken-id=Kelmoro3-ESpeak\nen-name=ESpeak\n");
    const std::wstring sentence = L"\u0628\u0628\u0628 Windows \u0628\u0628.";
    Speaker first(install, token, L"ir2");
    Speaker second(install, token, L"ir2");
    ASSERT_TRUE(first.started && second.started);
    ASSERT_TRUE(first.engine->EspeakMode() && second.engine->EspeakMode());
    const size_t spoken = first.SpeakText(sentence).samples.size();
    ASSERT_GT(spoken, 0u);
    std::this_thread::sleep_for(200ms);

    // The same data under another folder, in eSpeak's older folder name.
    const std::filesystem::path other = install.folder.dir.Path() / "other-espeak";
    std::filesystem::create_directories(other);
    std::filesystem::create_directory_symlink(KELMORO_ESPEAK_DATA, other / "espeak-data");
    const size_t initialisations = kel::espeak::Runtime::Instance().Initialisations();
    CallsSince calls(install);
    WriteKey(L"general", L"espeakdir", kel::text::Utf8ToWide(other.string()).c_str());
    ASSERT_TRUE(WaitUntil([&] { return calls.Applied() == 2; })) << "both watchers applied it: " << calls.Now();

    EXPECT_EQ(kel::espeak::Runtime::Instance().Initialisations() - initialisations, 1u);
    {
        std::lock_guard lock(sembrel::EngineLock());
        ASSERT_NE(sembrel::Shared().espeak, nullptr);
        EXPECT_EQ(sembrel::Shared().espeak->DataFolder(), kel::text::Utf8ToWide(other.string()));
    }
    for (Speaker* voice : {&first, &second})
        EXPECT_NEAR(static_cast<double>(voice->SpeakText(sentence).samples.size()), static_cast<double>(spoken),
                    0.02 * spoken);
}
