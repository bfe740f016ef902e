// The text the eSpeak voice hands to eSpeak per sentence, and how espeak-ng
// reads it back: Persian words as the project's phonemes, English words as text.
#include <gtest/gtest.h>

#include "testing/program_output.h"


#include <optional>
#include <sstream>

#include "dravik/stages/prosody/output/output_builder.h"
#include "dravik/tests/prosody_test_words.h"
#include "engines/sembrel/espeak/espeak_parameters.h"
#include "engines/sembrel/espeak/espeak_sentence.h"
#include "engines/sembrel/espeak/tests/sentence_words.h"
#include "platform/text/utf.h"

namespace {

using espeak_test::Sentence;
using espeak_test::Word;
using sembrel::BuildEspeakSentence;

// The eSpeak phoneme form the prosody writes for the eSpeak voice, from a
// word's phones in the lexicon's notation.
std::string EspeakForm(const std::string& lexiconPhones) {
    auto results = prosody_test::MakeWords({{L"w", "N", lexiconPhones}});
    nsDSP::COutputBuilder builder(nullptr, nullptr);
    nsDSP::COutputBuilder::Store(results, builder.BuildAltPhoneFormat(results));
    return results[0]->GetFirstPhones();
}

// espeak-ng's standard output for these arguments; nullopt when it cannot run.
std::optional<std::string> EspeakNg(std::vector<std::string> args) {
    return kel::testing::ProgramOutput("espeak-ng", std::move(args));
}

std::vector<std::string> Split(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

struct Reading {
    std::wstring text;
    std::string lexiconPhones; // empty: an English word, or a word without phones
    uint16_t language = 1065;
};

// "کتاب خوب من را Windows باز کرد."
const std::vector<Reading> kMixedSentence = {
    {L"\u06A9\u062A\u0627\u0628", "keta:b^"}, {L"\u062E\u0648\u0628", "xub"},  {L"\u0645\u0646", "man"},
    {L"\u0631\u0627", "ra:"},                 {L"Windows", "", 1033},          {L"\u0628\u0627\u0632", "ba:z"},
    {L"\u06A9\u0631\u062F", "kard^"},         {L".", ""},
};

TEST(EspeakSentence, MixedSentenceGivesPersianPhonemesAndEnglishText) {
    std::vector<std::string> forms;
    forms.reserve(kMixedSentence.size()); // the words point into it
    std::vector<Word> words;
    std::wstring expected;
    for (const Reading& r : kMixedSentence) {
        forms.push_back(r.lexiconPhones.empty() ? "" : EspeakForm(r.lexiconPhones));
        words.push_back({r.text, forms.back().empty() ? nullptr : forms.back().c_str(), r.language});
        if (r.language == 1033)
            expected += r.text + L" ";
        else if (!forms.back().empty())
            expected += L"[[" + kel::text::Utf8ToWide(forms.back()) + L"]] ";
    }
    EXPECT_EQ(forms[0], "ket'Ab") << "the form the prosody writes for the eSpeak voice";
    EXPECT_EQ(forms[6], "k'a*d");

    Sentence sentence;
    TextFragment* fragment = sentence.Add(SPVA_Speak, L"\u06A9\u062A\u0627\u0628 ... \u06A9\u0631\u062F.", words);
    sembrel::EspeakSentence built = BuildEspeakSentence(sentence.First(), nullptr);
    EXPECT_EQ(built.text, expected);
    EXPECT_EQ(kel::text::WideToUtf8(built.text),
              "[[ket'Ab]] [[Xub]] [[man]] [[*A]] Windows [[bAz]] [[k'a*d]] ");
    EXPECT_EQ(built.stateFragment, fragment);
    EXPECT_TRUE(built.spelled.empty());

    // espeak-ng reads each Persian word as the project's phones, and
    // "Windows" as English text.
    auto read = EspeakNg({"-v", "fa", "-q", "-x", kel::text::WideToUtf8(built.text)});
    if (!read) GTEST_SKIP() << "espeak-ng is not installed";
    std::vector<std::string> got = Split(*read);
    std::vector<std::string> want;
    for (size_t i = 0; i < kMixedSentence.size(); ++i)
        if (kMixedSentence[i].language == 1033 || !forms[i].empty())
            want.push_back(kMixedSentence[i].language == 1033 ? "(en)" : forms[i]);
    ASSERT_EQ(got.size(), want.size()) << *read;
    for (size_t i = 0; i < want.size(); ++i) {
        if (want[i] == "(en)") {
            EXPECT_EQ(got[i].rfind("(en)", 0), 0u) << "read as English: " << got[i];
            continue;
        }
        // A word without a stress mark gets eSpeak's own stress.
        if (want[i].find('\'') == std::string::npos) std::erase(got[i], '\'');
        EXPECT_EQ(got[i], want[i]);
    }
}

TEST(EspeakSentence, FragmentsSpellingBookmarksAndTheSentenceEnd) {
    Sentence sentence;
    sentence.Add(SPVA_Speak, L"a", {{L"\u0633\u0644\u0627\u0645", "sal'Am"}});
    sentence.Add(SPVA_Bookmark, L"7");
    TextFragment* words = sentence.Add(SPVA_Speak, L"b", {{L"hello", nullptr, 1033}, {L"-", nullptr}, {L"x", ""}});
    sentence.Add(SPVA_Speak, L"", {});
    sentence.Add(SPVA_SpellOut, L"\u0628");
    TextFragment* last = sentence.Add(SPVA_SpellOut, L"\u067E");
    sentence.Add(SPVA_Speak, L"next sentence", {{L"next", nullptr, 1033}});

    sembrel::EspeakSentence built = BuildEspeakSentence(sentence.First(), last);
    // Words without phones say nothing; the bookmark adds nothing.
    EXPECT_EQ(built.text, L"[[sal'Am]] hello ");
    EXPECT_EQ(built.stateFragment, words) << "the last fragment that had words";
    EXPECT_EQ(built.spelled, (std::vector<wchar_t> {L'\u0628', L'\u067E'}));

    sembrel::EspeakSentence toTheEnd = BuildEspeakSentence(sentence.First(), nullptr);
    EXPECT_EQ(toTheEnd.text, L"[[sal'Am]] hello next ");

    Sentence english;
    english.Add(SPVA_Speak, L"", {{L"[[sal'Am]]", nullptr, 1033}, {L"a[[[b", nullptr, 1033}});
    EXPECT_EQ(BuildEspeakSentence(english.First(), nullptr).text, L"[ [sal'Am]] a[ [ [b ")
        << "an English word can never start phoneme input";

    Sentence nothing;
    nothing.Add(SPVA_Speak, L"-", {{L"-", nullptr}});
    sembrel::EspeakSentence empty = BuildEspeakSentence(nothing.First(), nullptr);
    EXPECT_TRUE(empty.text.empty());
    EXPECT_EQ(BuildEspeakSentence(nullptr, nullptr).stateFragment, nullptr);
}

struct ParameterCase {
    uint32_t sapiVolume;
    int32_t sapiRate;
    ULONG fragmentVolume;
    LONG rateAdjustment;
    LONG pitchAdjustment;
    sembrel::EspeakParameters expected;
};

TEST(EspeakParameters, VolumeRateAndPitchAroundTheBase) {
    const ParameterCase cases[] = {
        {100, 0, 100, 0, 0, {100, 175, 50}},
        {100, 0, 50, 0, 0, {75, 175, 50}},
        {0, 0, 0, 0, 0, {0, 175, 50}},
        {100, 0, 400, 0, 0, {100, 175, 50}},       // the mean is cut to 100
        {100, -10, 100, 0, 0, {100, 80, 50}},      // 175 - 95
        {100, -1, 100, 0, 0, {100, 166, 50}},      // 9.5 truncated toward zero
        {100, 5, 100, 0, 0, {100, 310, 50}},       // 175 + 135
        {100, 10, 100, 5, 0, {100, 445, 50}},      // cut to 10 steps
        {100, -10, 100, -10, 0, {100, 80, 50}},    // eSpeak's slowest rate
        {100, 0, 100, -2147483647, 0, {100, 80, 50}},
        {100, 0, 100, 0, 4, {100, 175, 70}},
        {100, 0, 100, 0, -10, {100, 175, 0}},
        {100, 0, 100, 0, 2147483647, {100, 175, 100}},
    };
    for (const ParameterCase& c : cases) {
        SPVSTATE state {};
        state.Volume = c.fragmentVolume;
        state.RateAdj = c.rateAdjustment;
        state.PitchAdj.MiddleAdj = c.pitchAdjustment;
        sembrel::EspeakParameters p = sembrel::ParametersFor(c.sapiVolume, c.sapiRate, state, 175, 50);
        EXPECT_EQ(p.volume, c.expected.volume) << c.sapiVolume << "/" << c.fragmentVolume;
        EXPECT_EQ(p.rate, c.expected.rate) << c.sapiRate << "+" << c.rateAdjustment;
        EXPECT_EQ(p.pitch, c.expected.pitch) << c.pitchAdjustment;
    }
}

} // namespace
