// English words of a diphone voice, spoken by the Eloquence thread between
// the Persian runs of MBROLA: where their audio and the events around them
// fall, what happens without an Eloquence instance, and an abort inside a
// long English run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "dravik/tests/dravik_fixture.h"
#include "engines/sembrel/eloquence/tests/eci_call_log.h"
#include "engines/sembrel/engine/tests/speaking_fixture.h"
#include "platform/win/message_box.h"
#include "testing/file_corruptions.h"

using sembrel_test::InstallFolder;
using sembrel_test::Request;
using sembrel_test::Speaker;
using sembrel_test::Spoken;

namespace {

class EnglishRoute : public testing::Test {
protected:
    EnglishRoute() : install("english-route") {
        install.WriteVoicesIni("[voice0]\ntoken-id=Kelmoro3-Dalo\nen-name=Dalo\n");
        previousSink_ = kel::win::SetMessageSink([this](const kel::win::ShownMessage& m) { messages.push_back(m); });
    }
    ~EnglishRoute() override { kel::win::SetMessageSink(previousSink_); }
    void SetUp() override { install.ScriptAnalysis(1); }

    // Bytes the stand-in's own audio of text makes at 22,050 Hz, at the
    // speed of SAPI rate 0 ("eloquence_default_rate" 57).
    static double EnglishBytes(const char* text) { return 4.0 * sembrel_test::StandInSamples(text, 57); }

    InstallFolder install;
    sembrel_test::EciCallLog eci {"english-route-eci"};
    std::vector<kel::win::ShownMessage> messages;

private:
    kel::win::MessageSink previousSink_;
};

// A Persian word of n characters (n phone lines of 100 ms in the fake analysis).
std::wstring Word(size_t n) { return std::wstring(n, L'\u0628'); }

} // namespace

TEST_F(EnglishRoute, EnglishWordsAreSpokenBetweenThePersianRunsAndTheirBookmarkFollowsThem) {
    Speaker speaker(install);
    ASSERT_TRUE(speaker.started);
    const std::wstring xml = Word(2) + L" hello <bookmark mark=\"5\"/>world " + Word(1);
    Spoken s = speaker.SpeakXml(xml);
    EXPECT_EQ(eci.Lines("eciAddText ").size(), 2u);

    // Persian run, English run, Persian run: the events of the words and the
    // bookmark, which reaches the client where the English audio ends.
    const double english = EnglishBytes("hello world ");
    ASSERT_EQ(s.events.size(), 3u);
    EXPECT_EQ(s.events[0].kind, SPEI_WORD_BOUNDARY);
    EXPECT_EQ(s.events[0].audioOffset, 0u);
    EXPECT_EQ(s.events[1].kind, SPEI_TTS_BOOKMARK);
    EXPECT_EQ(s.events[1].wParam, 5u);
    EXPECT_NEAR(double(s.events[1].audioOffset), double(speaker.BytesFor(200)) + english, 0.01 * english);
    EXPECT_EQ(s.events[2].kind, SPEI_WORD_BOUNDARY);
    EXPECT_EQ(s.events[2].lParam, static_cast<LPARAM>(xml.size() - 1));
    EXPECT_EQ(s.events[2].audioOffset, s.events[1].audioOffset);
    const double total = double(s.samples.size()) * 2;
    EXPECT_NEAR(total, double(s.events[2].audioOffset + speaker.BytesFor(100)), 64.0);
    EXPECT_TRUE(messages.empty());

    // A sentence of English words only: its bookmark comes at the end of their audio.
    s = speaker.SpeakXml(L"hello <bookmark mark=\"9\"/>world");
    ASSERT_EQ(s.events.size(), 1u);
    EXPECT_EQ(s.events[0].wParam, 9u);
    EXPECT_EQ(s.events[0].audioOffset, s.samples.size() * 2);
    EXPECT_NEAR(double(s.samples.size()) * 2, english, 0.01 * english);
}

TEST_F(EnglishRoute, WithoutAnEloquenceInstancePersianIsSpokenAndEnglishLeftOut) {
    setenv("KELMORO_ECI_FAIL_NEW", "1", 1);
    Speaker speaker(install);
    unsetenv("KELMORO_ECI_FAIL_NEW");
    ASSERT_TRUE(speaker.started);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, L"Can not create eci: ");

    Spoken s = speaker.SpeakText(Word(2) + L" Windows " + Word(1));
    ASSERT_EQ(s.Words().size(), 2u);
    EXPECT_NEAR(double(s.samples.size()) * 2, double(speaker.BytesFor(300)), 64.0);
    EXPECT_NEAR(double(s.events[1].audioOffset), double(speaker.BytesFor(200)), 8.0);
    EXPECT_EQ(messages.size(), 1u) << "shown once, not at every request";
}

TEST_F(EnglishRoute, AnAbortInALongEnglishRunStopsItsAudioAndTheRequest) {
    Speaker speaker(install);
    std::wstring english;
    for (int i = 0; i < 40; ++i) english += L" this English sentence goes on";
    // Two sentences: the first ends with the English run ("-." ends it and says nothing).
    const std::wstring xml = Word(1) + english + L" -.<bookmark mark=\"1\"/>" + Word(2);
    Request request;
    request.abortAfterBytes = static_cast<uint64_t>(speaker.BytesFor(100)) + 20000;
    Spoken s = speaker.SpeakXml(xml, request);
    const uint64_t written = s.samples.size() * 2;
    EXPECT_GE(written, request.abortAfterBytes);
    EXPECT_LE(written, request.abortAfterBytes + 2048 * 2 * 2) << "at most one Eloquence buffer after the abort";
    EXPECT_EQ(install.SentencesCalledBack(), 1) << "no later sentence is analysed";
    EXPECT_EQ(s.Words().size(), 1u);
}

TEST_F(EnglishRoute, AbortEnglishFromAnotherThreadStopsTheRunningEnglishRun) {
    Speaker speaker(install);
    std::wstring english;
    for (int i = 0; i < 40; ++i) english += L" this English sentence goes on";
    const CThreadEloquance* worker = speaker.engine->EloquenceThread();
    ASSERT_TRUE(worker && worker->Synth());
    speaker.engine->AbortEnglish(); // nothing runs: nothing to stop

    Spoken s;
    std::thread speaking([&] { s = speaker.SpeakText(Word(1) + english); });
    while (worker->Synth()->BytesWritten() == 0) std::this_thread::yield();
    speaker.engine->AbortEnglish();
    speaking.join();
    const double full = EnglishBytes("this English sentence goes on ") * 40;
    EXPECT_GT(s.samples.size(), 0u);
    EXPECT_LT(double(s.samples.size()) * 2, 0.5 * full);
}

// The build's engine folder with the shipped analysis, and the formant fallback.
class EnglishHandOff : public testing::Test {
protected:
    EnglishHandOff() {
        setenv("KELMORO_NO_NONFREE", "1", 1);
        setenv("XDG_STATE_HOME", (folder.dir.Path() / "state").c_str(), 1);
        kel::testing::LinkedCopy(KELMORO_RUNTIME_DIR, engine);
        folder.dir.Write("user/voices.ini",
                         "[general]\ndoreversing=1\n[voice0]\ntoken-id=Kelmoro3-Dalo\nen-name=Dalo\n");
        speaker = std::make_unique<Speaker>(kel::text::Utf8ToWide(engine.string()) + L"/", sembrel_test::kDaloToken,
                                            L"ir1", sembrel::HostMode::Other);
    }

    // The texts Eloquence was given, and what was spoken.
    std::pair<std::vector<std::string>, Spoken> Speak(const std::wstring& text) {
        eci.Clear();
        Spoken s = speaker->SpeakText(text);
        std::vector<std::string> texts;
        for (const std::string& line : eci.Lines("eciAddText "))
            texts.push_back(line.substr(12, line.find("\" pitch=") - 12));
        return {texts, s};
    }

    dravik_test::DravikFolder folder {"english-hand-off"};
    const std::filesystem::path engine = folder.dir.Path() / "engine";
    sembrel_test::EciCallLog eci {"english-hand-off-eci"};
    std::unique_ptr<Speaker> speaker;
};

using Texts = std::vector<std::string>;

// Words holding characters beyond Latin-1 reach Eloquence without them, and
// nothing past their text.
TEST_F(EnglishHandOff, CharactersTheEnglishVoiceCannotSayAreLeftOutAndNothingPastAWordIsRead) {
    ASSERT_TRUE(speaker->started);
    const auto [plainTexts, plain] = Speak(L"a");
    EXPECT_EQ(plainTexts, Texts {"a "});
    // A Latin letter before emoji, which once made the copy count as visual
    // order and the letter's length that of the whole text: the emoji are a
    // word of their own with nothing to say.
    const auto [emojiTexts, emoji] = Speak(L"a" + std::wstring(2000, L'\U0001F600'));
    EXPECT_EQ(emojiTexts, (Texts {"a ", " "}));
    EXPECT_EQ(emoji.samples.size(), plain.samples.size());
    // An emoji, a lone surrogate and an accented letter inside English words.
    const Texts mixedTexts =
        Speak(L"w\U0001F600x caf\u00e9 " + std::wstring {L'y', static_cast<wchar_t>(0xDC80), L'z'}).first;
    EXPECT_EQ(mixedTexts, (Texts {"w ", " ", "x ", "caf\xe9 ", "y ", " ", "z "}));
    // Invalid bytes: their replacement characters are left out, and the
    // words keep their order.
    EXPECT_EQ(Speak(L"ab\uFFFD\uFFFDcd ef").first, (Texts {"ab ", " ", "cd ", "ef "}));
}

// Letters of other Latin alphabets stay in their word and reach Eloquence,
// which reads Latin-1, as their base letters: a mark never takes its letter
// with it, wherever in the text it stands.
TEST_F(EnglishHandOff, LettersOutsideLatin1ReachEloquenceAsTheirBaseLettersInTheirWord) {
    ASSERT_TRUE(speaker->started);
    const std::wstring far(60, L'x'); // past the start that decides on normalisation
    const struct Row {
        std::wstring text;
        Texts english;
    } rows[] = {
        {L"Erdo\u011Fan", {"Erdogan "}},
        {L"Dvo\u0159\u00E1k", {"Dvor\xE1k "}},
        {L"\u0130stanbul", {"Istanbul "}},
        {L"\u0141\u00F3d\u017A",
         {"L\xF3"
          "dz "}},
        {L"\u0153uvre", {"oeuvre "}},
        {L"wor\u0301ld", {"world "}},
        {far + L" wor\u0301ld", {std::string(60, 'x') + " ", "world "}},
        {L"Vi\u1EC7t Nam", {"Viet ", "Nam "}},
        {far + L" Vie\u0323\u0302t", {std::string(60, 'x') + " ", "Viet "}},
        {L"\u0218tef\u0103nescu", {"Stefanescu "}},
        {L"stra\u00DFe \u0131\u015F\u0131k",
         {"stra\xDF"
          "e ",
          "isik "}},
    };
    for (const Row& row : rows) EXPECT_EQ(Speak(row.text).first, row.english) << kel::text::WideToUtf8(row.text);
}

// A mark after an English word carries the sentence's pause but is no word a
// client hears; a dot inside an address or a file name is part of the
// English word, spoken with it.
TEST_F(EnglishHandOff, MarksAfterEnglishWordsAndDotsInsideWordsHaveNoWordEvents) {
    ASSERT_TRUE(speaker->started);
    const struct Row {
        std::wstring text;
        Texts english;
        std::vector<LPARAM> events; // the word events' source offsets
    } rows[] = {
        {L"hello. world!", {"hello ", "world "}, {}},
        {L"\u0633\u0644\u0627\u0645 hello... \u062E\u0648\u0628\u06CC.", {"hello "}, {0, 14}},
        {L"\u0641\u0627\u06CC\u0644 report.pdf \u0631\u0627 \u0628\u0641\u0631\u0633\u062A\u06CC\u062F.",
         {"report.pdf "},
         {0, 16, 19}},
        {L"\u0633\u0627\u06CC\u062A www.google.com \u0631\u0627 \u0628\u0628\u06CC\u0646\u06CC\u062F.",
         {"www.google.com "},
         {0, 20, 23}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(kel::text::WideToUtf8(row.text));
        const auto [texts, spoken] = Speak(row.text);
        EXPECT_EQ(texts, row.english);
        std::vector<LPARAM> events;
        for (const auto& e : spoken.Words()) events.push_back(e.lParam);
        EXPECT_EQ(events, row.events);
    }
}
