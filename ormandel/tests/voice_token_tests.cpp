// The eSpeak voice's token, written at OK once the page asked for it: the
// values in order, a store that fails at any write, and the registry store
// that speak then reads.
#include <sys/wait.h>

#include <cstdio>

#include "engines/sembrel/engine/sembrel_ids.h"
#include "ormandel/tests/settings_page_fixture.h"
#include "platform/win/registry.h"
#include "platform/win/registry_tree.h"

namespace ormandel::fakes {
namespace {

using Lines = std::vector<std::wstring>;

const std::wstring kTokenKey = L"SOFTWARE\\Microsoft\\Speech\\Voices\\Tokens\\Kelmoro3-ESpeak";
// "Kelmoro3 ESpeak" in Persian.
const std::wstring kPersianName = L"\u06A9\u0644\u0645\u0648\u0631\u0648"
                                  L"3 \u0627\u06CC \u0627\u0633\u067E\u06CC\u06A9";
const std::wstring kClassId = L"{75DA78A8-9B3D-439B-929D-0595D8D86C6F}";

// Every write of the token, in the order it is made.
const Lines kWrites = {
    L"token open " + kTokenKey,
    L"token set =Kelmoro3 ESpeak",
    L"token set CLSID=" + kClassId,
    L"token set 429=" + kPersianName,
    L"token set 409=Kelmoro3 ESpeak",
    L"token set Voice=ir2",
    L"token open " + kTokenKey + L"\\Attributes",
    L"token set Name=VIzove3",
    L"token set Gender=Male",
    L"token set Age=Adult",
    L"token set Language=429",
    L"token set Vendor=Tesgrin",
};

Lines TokenLines(const Lines& journal) {
    Lines out;
    for (const std::wstring& line : journal)
        if (line.rfind(L"token ", 0) == 0) out.push_back(line);
    return out;
}

class VoiceTokenTest : public SettingsPageTest {
protected:
    // The user picks eSpeak's data folder, which asks for the token at OK.
    void Browse() {
        dir.Write("espeak/espeak-ng-data/phontab", "");
        gui.pickers.folders.push_back(dir.File("espeak"));
        Item(ids::kBrowseEspeak).Click();
        ASSERT_TRUE(dialog->RegisterVoiceNeeded());
        gui.journal.Clear();
        gui.boxes.shown.clear();
    }
};

TEST_F(VoiceTokenTest, OkWritesTheTokensValuesInOrder) {
    StartPage();
    Command(ids::kOk);
    EXPECT_TRUE(TokenLines(Journal()).empty()) << "no token before a page asks for it";
    Browse();
    Command(ids::kOk);
    Lines expected = kWrites;
    expected.insert(expected.begin() + 6, L"token close");
    expected.push_back(L"token close");
    EXPECT_EQ(TokenLines(Journal()), expected);
    EXPECT_TRUE(gui.boxes.shown.size() == 1 && gui.boxes.shown[0].text.find(L"restart") != std::wstring::npos);
    EXPECT_EQ(kClassId, kel::sapi::GuidToString(CLSID_BrovaTTSEngine));
}

TEST_F(VoiceTokenTest, AStoreFailingAtAnyWriteStopsThereAndSaysSo) {
    const std::wstring english = L"box ormandel: The eSpeak voice could not be registered, so programs cannot find "
                                 L"it yet. It is tried again at the next OK.";
    // "The eSpeak voice was not registered and programs do not find it yet. At the next OK its registration is
    // tried again."
    const std::wstring persian =
        L"box ormandel: \u0635\u062F\u0627\u064A \u0627\u064A\u200C\u0627\u0633\u067E\u064A\u06A9 \u062B\u0628\u062A "
        L"\u0646\u0634\u062F \u0648 \u0628\u0631\u0646\u0627\u0645\u0647\u200C\u0647\u0627 \u0647\u0646\u0648\u0632 "
        L"\u0622\u0646 \u0631\u0627 \u0646\u0645\u064A\u200C\u064A\u0627\u0628\u0646\u062F. \u0628\u0627 "
        L"\u062A\u0627\u064A\u064A\u062F \u0628\u0639\u062F\u064A \u062F\u0648\u0628\u0627\u0631\u0647 "
        L"\u0628\u0631\u0627\u064A \u062B\u0628\u062A \u0622\u0646 \u062A\u0644\u0627\u0634 "
        L"\u0645\u064A\u200C\u0634\u0648\u062F.";
    for (const char* langId : {"409", "429"}) {
        for (int k = 0; k < static_cast<int>(kWrites.size()); ++k) {
            SCOPED_TRACE(std::string(langId) + " write " + std::to_string(k));
            IniValues values;
            values.langId = langId;
            StartPage(values);
            Browse();
            gui.tokens.failAt = k;
            gui.tokens.writes = 0;
            Command(ids::kOk);
            Lines tokens = TokenLines(Journal());
            Lines expected;
            for (int n = 0; n < k; ++n) {
                expected.push_back(kWrites[n]);
                if (n == 5) expected.push_back(L"token close"); // the token key's last value
            }
            const std::wstring& failed = kWrites[k];
            if (failed.rfind(L"token open ", 0) == 0) {
                expected.push_back(L"token open failed " + failed.substr(11));
            } else {
                expected.push_back(L"token set failed " + failed.substr(10, failed.find(L'=') - 10));
                expected.push_back(L"token close");
            }
            EXPECT_EQ(tokens, expected);
            ASSERT_FALSE(gui.boxes.shown.empty());
            EXPECT_EQ(L"box ormandel: " + gui.boxes.shown[0].text, std::string(langId) == "429" ? persian : english);
            // The rest of OK goes on: voices.ini holds the new folder.
            EXPECT_TRUE(FileHas("espeakdir=" + kel::text::WideToUtf8(dir.File("espeak"))));
            EXPECT_FALSE(dialog->IsWindowVisible());

            // The next OK writes the token again, and now it succeeds.
            gui.journal.Clear();
            gui.tokens.failAt = -1;
            Command(ids::kOk);
            EXPECT_EQ(TokenLines(Journal()).size(), kWrites.size() + 2);
            TearDown();
        }
    }
}

struct ProgramRun {
    int status = -1;
    std::string out;
};

ProgramRun RunCommand(const std::string& command) {
    ProgramRun run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class RegistryTokenTest : public VoiceTokenTest {
protected:
    kel::testing::ScratchDir registry {"ormandel-registry"};
    kel::sapi::RegistryTokenStore store;
    ProgramParts realParts {
        PartServices {.folders = &gui.pickers, .tokens = &store, .urls = &gui.urls, .sounds = &gui.sounds}};
    void SetUp() override {
        kel::win::SetRegistryFolder(registry.Folder());
        parts = &realParts;
    }
    void TearDown() override {
        VoiceTokenTest::TearDown();
        kel::win::SetRegistryFolder(L"");
    }
};

TEST_F(RegistryTokenTest, AfterOkTheStoreHoldsExactlyTheTokenAndSpeakListsIt) {
    StartPage();
    Browse();
    Command(ids::kOk);
    ASSERT_EQ(gui.boxes.shown.size(), 1u) << "only the restart message";

    auto tree = kel::win::RegistryTree::Parse(kel::text::Utf8ToWide(registry.Read("HKLM.reg")));
    ASSERT_TRUE(tree);
    using Values = std::vector<std::pair<std::wstring, std::wstring>>;
    const auto valuesOf = [&tree](const std::wstring& path) {
        Values values;
        kel::win::RegistryKey* key = tree->Find(path);
        if (!key) return values;
        for (const kel::win::RegistryValue& v : key->values) {
            EXPECT_EQ(v.type, REG_SZ) << testing::PrintToString(v.name);
            values.emplace_back(v.name, v.text);
        }
        return values;
    };
    EXPECT_EQ(tree->Children(L"SOFTWARE\\Microsoft\\Speech\\Voices\\Tokens"),
              std::vector<std::wstring> {L"Kelmoro3-ESpeak"});
    EXPECT_EQ(tree->Children(kTokenKey), std::vector<std::wstring> {L"Attributes"});
    EXPECT_TRUE(tree->Children(kTokenKey + L"\\Attributes").empty());
    EXPECT_EQ(valuesOf(kTokenKey), (Values {{L"", L"Kelmoro3 ESpeak"},
                                            {L"CLSID", kClassId},
                                            {L"429", kPersianName},
                                            {L"409", L"Kelmoro3 ESpeak"},
                                            {L"Voice", L"ir2"}}));
    EXPECT_EQ(valuesOf(kTokenKey + L"\\Attributes"), (Values {{L"Name", L"VIzove3"},
                                                              {L"Gender", L"Male"},
                                                              {L"Age", L"Adult"},
                                                              {L"Language", L"429"},
                                                              {L"Vendor", L"Tesgrin"}}));

    ProgramRun list = RunCommand("KELMORO_REGISTRY_DIR='" + registry.Path().string() +
                                 "' " SPEAK_PROGRAM " --list-voices");
    ASSERT_EQ(list.status, 0) << list.out;
    EXPECT_NE(list.out.find("\tKelmoro3-ESpeak\tKelmoro3 ESpeak\t"), std::string::npos) << list.out;
}

TEST_F(RegistryTokenTest, WithoutWriteAccessNothingIsWrittenAndTheUserIsTold) {
    StartPage();
    Browse();
    kel::win::SetRegistryUnprivileged(true);
    Command(ids::kOk);
    kel::win::SetRegistryUnprivileged(false);
    ASSERT_EQ(gui.boxes.shown.size(), 2u);
    EXPECT_NE(gui.boxes.shown[0].text.find(L"could not be registered"), std::wstring::npos);
    EXPECT_TRUE(kel::sapi::ListVoiceTokens().empty());
}

} // namespace
} // namespace ormandel::fakes
