// The eSpeak route through the recording analysis library and the process's
// eSpeak runtime: sentences and spelled letters reach the site as audio
// without events, an abort stops the analysis, a voice without a valid eSpeak
// folder speaks through MBROLA, an eSpeak voice and a diphone voice of one
// process speak in turn, and eSpeak's start, which goes on after the voice's,
// is waited for by the first request or the release.
#include <gtest/gtest.h>

#include <filesystem>

#include "engines/sembrel/engine/shared_state.h"
#include "engines/sembrel/engine/tests/speaking_fixture.h"
#include "platform/mbrola/tests/audio_measure.h"

using sembrel_test::InstallFolder;
using sembrel_test::Request;
using sembrel_test::Speaker;
using sembrel_test::Spoken;

namespace {

const wchar_t* const kEspeakToken = L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech\\Voices\\Tokens\\Kelmoro3-ESpeak";

// The folder that holds the installed eSpeak data, as voices.ini names it.
std::string DataParent() { return std::filesystem::path(KELMORO_ESPEAK_DATA).parent_path().string(); }

std::string VoicesIni(bool folderValid, const std::string& folder = DataParent()) {
    return "[general]\nespeakdir=" + folder + "\nespeakdirisvalid=" + (folderValid ? "1" : "0") +
           "\n[voice0]\ntoken-id=Kelmoro3-Dalo\nen-name=Dalo\n[voice1]\ntoken-id=Kelmoro3-ESpeak\nen-name=ESpeak\n";
}

// Persian words of a few letters and an English word.
const std::wstring kSentence = L"\u0628\u0628\u0628 Windows \u0628\u0628.";

// n sentences as SAPI XML: the recording analysis ends a sentence with its
// fragment, and each bookmark starts a new fragment.
std::wstring Sentences(int n) {
    std::wstring xml = kSentence;
    for (int i = 1; i < n; ++i) xml += L"<bookmark mark=\"" + std::to_wstring(i) + L"\"/>" + kSentence;
    return xml;
}

class EspeakRoute : public testing::Test {
protected:
    EspeakRoute() : install("espeak-route") { install.WriteVoicesIni(VoicesIni(true)); }
    void SetUp() override { install.ScriptAnalysis(1); }

    InstallFolder install;
};

} // namespace

TEST_F(EspeakRoute, SentencesAreSpokenWithoutWordEventsAndBookmarksArriveBetweenThem) {
    Speaker speaker(install, kEspeakToken, L"ir2");
    ASSERT_TRUE(speaker.started);
    ASSERT_TRUE(speaker.engine->EspeakMode());
    Spoken one = speaker.SpeakText(kSentence);
    EXPECT_GT(one.samples.size(), 22050u / 2);
    EXPECT_GT(kel::testing::Peak(one.samples), 1000);
    EXPECT_TRUE(one.events.empty());

    // Two sentences give about twice the audio; the bookmark between them
    // arrives where the first one's audio ends.
    Spoken two = speaker.SpeakXml(Sentences(2));
    EXPECT_EQ(install.SentencesCalledBack(), 3);
    EXPECT_NEAR(static_cast<double>(two.samples.size()), 2.0 * one.samples.size(), 0.1 * one.samples.size());
    ASSERT_EQ(two.events.size(), 1u);
    EXPECT_EQ(two.events[0].kind, SPEI_TTS_BOOKMARK);
    EXPECT_EQ(two.events[0].text, L"1");
    EXPECT_EQ(two.events[0].wParam, 1u);
    EXPECT_NEAR(static_cast<double>(two.events[0].audioOffset), 2.0 * one.samples.size(), 0.05 * one.samples.size());

    // Inside a sentence a bookmark cuts it where it stands; one at the end
    // or alone still arrives.
    struct Row {
        const wchar_t* xml;
        std::vector<std::wstring> marks;
    } rows[] = {
        {L"\u0628\u0628\u0628 <bookmark mark=\"in\"/>\u0628\u0628.", {L"in"}},
        {L"\u0628\u0628\u0628.<bookmark mark=\"end\"/>", {L"end"}},
        {L"<bookmark mark=\"alone\"/>", {L"alone"}},
        {L"<bookmark mark=\"a\"/><bookmark mark=\"b\"/>\u0628\u0628<bookmark mark=\"c\"/>", {L"a", L"b", L"c"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(r.xml)));
        Spoken s = speaker.SpeakXml(r.xml);
        ASSERT_EQ(s.events.size(), r.marks.size());
        for (size_t i = 0; i < r.marks.size(); ++i) {
            EXPECT_EQ(s.events[i].text, r.marks[i]);
            EXPECT_LE(s.events[i].audioOffset, s.samples.size() * 2);
            if (i) {
                EXPECT_GE(s.events[i].audioOffset, s.events[i - 1].audioOffset);
            }
        }
    }
}

TEST_F(EspeakRoute, AVoiceReleasedBeforeItsFirstRequestLeavesNoSynthesizerBehind) {
    for (int i = 0; i < 3; ++i) {
        Speaker speaker(install, kEspeakToken, L"ir2");
        ASSERT_TRUE(speaker.started);
        ASSERT_TRUE(speaker.engine->EspeakMode());
    }
    EXPECT_EQ(sembrel::Shared().espeak, nullptr);
    EXPECT_EQ(sembrel::Shared().espeakUsers, 0);
    // The first request right after the start waits for eSpeak and speaks.
    Speaker speaker(install, kEspeakToken, L"ir2");
    EXPECT_GT(speaker.SpeakText(kSentence).samples.size(), 22050u / 2);
    EXPECT_NE(sembrel::Shared().espeak, nullptr);
}

TEST_F(EspeakRoute, ALoneLetterIsSpokenByItsName) {
    Speaker speaker(install, kEspeakToken, L"ir2");
    ASSERT_TRUE(speaker.started);
    Spoken letter = speaker.SpeakText(L"\u0628");
    EXPECT_NE(install.AnalysedFragments().find("4:0:1:"), std::string::npos) << "marked to be spelled out";
    EXPECT_GT(letter.samples.size(), 22050u / 10);
    EXPECT_GT(kel::testing::Peak(letter.samples), 1000);
    EXPECT_TRUE(letter.events.empty());
}

TEST_F(EspeakRoute, AnAbortStopsTheAnalysisOfLaterSentences) {
    Speaker speaker(install, kEspeakToken, L"ir2");
    ASSERT_TRUE(speaker.started);
    Spoken whole = speaker.SpeakXml(Sentences(6));
    ASSERT_EQ(install.SentencesCalledBack(), 6);

    Request request;
    request.abortAfterBytes = 3000;
    Spoken stopped = speaker.SpeakXml(Sentences(6), request);
    EXPECT_EQ(install.SentencesCalledBack(), 7) << "no sentence after the aborted one was analysed";
    EXPECT_LE(stopped.samples.size() * 2, 3000u + 4410u) << "eSpeak stopped within a block";
    EXPECT_LT(stopped.samples.size(), whole.samples.size() / 6);

    // The next request is whole again.
    Spoken again = speaker.SpeakXml(Sentences(6));
    EXPECT_NEAR(static_cast<double>(again.samples.size()), static_cast<double>(whole.samples.size()),
                0.02 * whole.samples.size());
}

TEST_F(EspeakRoute, WithoutAValidFolderTheVoiceSpeaksThroughMbrola) {
    // Marked not valid, or marked valid but holding no eSpeak data (moved or
    // emptied since the settings program checked it).
    const std::string empty = (std::filesystem::path(KELMORO_RUNTIME_DIR) / "no-espeak-here").string();
    for (const std::string& ini : {VoicesIni(false), VoicesIni(true, empty)}) {
        install.WriteVoicesIni(ini);
        Speaker speaker(install, kEspeakToken, L"ir2");
        ASSERT_TRUE(speaker.started) << ini;
        EXPECT_FALSE(speaker.engine->EspeakMode()) << ini;
        EXPECT_NE(install.DravikCalls().find("Load settings.xml 0 0 "), std::string::npos)
            << "the diphone voices' phoneme lines, not the eSpeak form";
        Spoken s = speaker.SpeakText(kSentence);
        EXPECT_EQ(s.Words().size(), 2u) << "the MBROLA route's events for the Persian words";
        EXPECT_GT(kel::testing::Peak(s.samples), 1000);
    }
}

TEST_F(EspeakRoute, AnESpeakVoiceAndDaloSpeakInTurn) {
    auto espeak = std::make_unique<Speaker>(install, kEspeakToken, L"ir2");
    Speaker dalo(install);
    ASSERT_TRUE(espeak->started);
    ASSERT_TRUE(dalo.started);
    Spoken firstEspeak = espeak->SpeakText(kSentence);
    Spoken firstDalo = dalo.SpeakText(kSentence);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Spoken e = espeak->SpeakText(kSentence);
        Spoken d = dalo.SpeakText(kSentence);
        EXPECT_TRUE(e.events.empty());
        EXPECT_NEAR(static_cast<double>(e.samples.size()), static_cast<double>(firstEspeak.samples.size()),
                    0.02 * firstEspeak.samples.size());
        EXPECT_EQ(d.samples, firstDalo.samples) << "Dalo keeps its own database and prosody";
        EXPECT_EQ(d.Words().size(), 2u);
    }
    // Each voice has the analysis write its own phoneme form.
    const std::string calls = install.DravikCalls();
    EXPECT_NE(calls.find("SetOptions 7 0"), std::string::npos);
    EXPECT_NE(calls.find("SetOptions 7 2"), std::string::npos);

    // Releasing the last eSpeak voice and starting another leaves eSpeak running.
    espeak.reset();
    Speaker next(install, kEspeakToken, L"ir2");
    ASSERT_TRUE(next.started);
    EXPECT_GT(kel::testing::Peak(next.SpeakText(kSentence).samples), 1000);
}

TEST_F(EspeakRoute, AChangedDataFolderReplacesTheSynthesizerWithoutAHang) {
    Speaker speaker(install, kEspeakToken, L"ir2");
    ASSERT_TRUE(speaker.started);
    speaker.engine->StopFolderWatcher(); // applied by hand here
    const size_t before = speaker.SpeakText(kSentence).samples.size();
    ASSERT_GT(before, 0u);

    // The same data under another folder, in eSpeak's older folder name.
    const std::filesystem::path other = install.folder.dir.Path() / "other-espeak";
    std::filesystem::create_directories(other);
    std::filesystem::create_directory_symlink(KELMORO_ESPEAK_DATA, other / "espeak-data");
    install.WriteVoicesIni(VoicesIni(true, other.string()));
    speaker.engine->ApplySettings();
    ASSERT_NE(sembrel::Shared().espeak, nullptr);
    EXPECT_EQ(sembrel::Shared().espeak->DataFolder(), kel::text::Utf8ToWide(other.string()));
    EXPECT_NEAR(static_cast<double>(speaker.SpeakText(kSentence).samples.size()), static_cast<double>(before),
                0.02 * before);

    // A folder without data: the voice beeps instead of speaking, then speaks again once the folder is right.
    install.WriteVoicesIni(VoicesIni(true, install.folder.dir.Path().string()));
    speaker.engine->ApplySettings();
    EXPECT_TRUE(speaker.SpeakText(kSentence).samples.empty());
    install.WriteVoicesIni(VoicesIni(true));
    speaker.engine->ApplySettings();
    EXPECT_NEAR(static_cast<double>(speaker.SpeakText(kSentence).samples.size()), static_cast<double>(before),
                0.02 * before);
}
