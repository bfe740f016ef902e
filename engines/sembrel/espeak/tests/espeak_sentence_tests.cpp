// The text the eSpeak voice hands to eSpeak per sentence, and how espeak-ng
// reads it back: Persian words as the project's phonemes, English words as text.
#include <gtest/gtest.h>

#include "testing/program_output.h"

#include <filesystem>
#include <optional>
#include <sstream>

#include "dravik/stages/prosody/output/output_builder.h"
#include "dravik/tests/prosody_test_words.h"
#include "engines/sembrel/espeak/espeak_parameters.h"
#include "engines/sembrel/espeak/espeak_sentence.h"
#include "engines/sembrel/espeak/espeak_synth.h"
#include "engines/sembrel/espeak/tests/sentence_words.h"
#include "platform/sapi/engine_site.h"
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
    {L"\u06A9\u062A\u0627\u0628", "keta:b^"},
    {L"\u062E\u0648\u0628", "xub"},
    {L"\u0645\u0646", "man"},
    {L"\u0631\u0627", "ra:"},
    {L"Windows", "", 1033},
    {L"\u0628\u0627\u0632", "ba:z"},
    {L"\u06A9\u0631\u062F", "kard^"},
    {L".", ""},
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
    EXPECT_EQ(built.text, expected + L". ") << "the full stop the analysis left silent";
    EXPECT_EQ(kel::text::WideToUtf8(built.text), "[[ket'Ab]] [[Xub]] [[man]] [[*A]] Windows [[bAz]] [[k'a*d]] . ");
    ASSERT_EQ(built.voicings.size(), 1u);
    EXPECT_EQ(built.voicings[0].fragment, fragment);
    EXPECT_EQ(built.voicings[0].at, 0u);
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

// An English word is Latin text to eSpeak, its own letters included; a
// letter of another script or an emoji is left out, as the English voice of
// the diphone voices leaves it out (the Persian voice reads freed memory
// when it switches to the dictionary of some scripts).
// eSpeak reads Latin-1's letters; it would spell another Latin letter by
// its code, so such a letter is given as its base letters.
TEST(EspeakSentence, EnglishWordsKeepTheirLatinTextAndLoseWhatHasNoLatinBase) {
    Sentence sentence;
    sentence.Add(SPVA_Speak, L"x",
                 {{L"Dvo\u0159\u00E1k", nullptr, 1033},
                  {L"\u0928\u092E\u0938\u094D\u0924\u0947", nullptr, 1033},
                  {L"a\U0001F600b\u1185c", nullptr, 1033},
                  {L"x[[y", nullptr, 1033},
                  {L"Ph\u1EA1m Nguy\u1EC5n", nullptr, 1033},
                  {L"Pha\u0323m", nullptr, 1033},
                  {L"\u01CE\u0201\u1E0D", nullptr, 1033},
                  {L"\uFF28\uFF45\uFF4C\uFF4C\uFF4F\uFF11", nullptr, 1033},
                  {L"\U0001D430\U0001D428\U0001D42B\U0001D41D\U0001D7CF", nullptr, 1033}});
    EXPECT_EQ(BuildEspeakSentence(sentence.First(), nullptr).text,
              L"Dvor\u00E1k  abc x[ [y Pham Nguyen Pham aad Hello1 word1 ");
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
    ASSERT_EQ(built.voicings.size(), 2u) << "each fragment that had words, where its text begins";
    EXPECT_EQ(built.voicings[0].at, 0u);
    EXPECT_EQ(built.voicings[1].fragment, words);
    EXPECT_EQ(built.voicings[1].at, 11u);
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
    EXPECT_TRUE(BuildEspeakSentence(nullptr, nullptr).voicings.empty());
}

// A punctuation mark the analysis left silent reaches eSpeak as the mark it
// pauses at: commas, colons and semicolons as a comma, the sentence's end as
// its own mark; never at the start, never twice in a row, never for a mark
// the analysis reads out (it has phones then).
TEST(EspeakSentence, SilentMarksBecomeEspeakPauses) {
    struct Row {
        std::vector<Word> words;
        const char* text;
    } rows[] = {
        {{{L"a", "a"}, {L"\u060C", nullptr}, {L"b", "b"}}, "[[a]] , [[b]] "},
        {{{L"a", "a"}, {L",", ""}, {L"b", "b"}}, "[[a]] , [[b]] "},
        {{{L"a", "a"}, {L":", nullptr}, {L"b", "b"}}, "[[a]] , [[b]] "},
        {{{L"a", "a"}, {L"\u061B", nullptr}}, "[[a]] , "},
        {{{L"a", "a"}, {L";", nullptr}, {L"b", "b"}}, "[[a]] , [[b]] "},
        {{{L"a", "a"}, {L"\u061F", nullptr}}, "[[a]] ? "},
        {{{L"a", "a"}, {L"!", nullptr}}, "[[a]] ! "},
        {{{L"a", "a"}, {L".", nullptr}, {L".", nullptr}}, "[[a]] . "},
        // Sentence marks in a row are one word: one pause, a question when one asks.
        {{{L"a", "a"}, {L"!\u061F", nullptr}}, "[[a]] ? "},
        {{{L"a", "a"}, {L"...", nullptr}, {L"b", "b"}}, "[[a]] . [[b]] "},
        {{{L"a", "a"}, {L"\u2026", nullptr}}, "[[a]] . "},
        {{{L"a", "a"}, {L"!!!", nullptr}}, "[[a]] ! "},
        {{{L"a", "a"}, {L"?-", nullptr}}, "[[a]] "},
        {{{L"a", "a"}, {L"\u060C", nullptr}, {L".", nullptr}}, "[[a]] , "},
        {{{L"\u060C", nullptr}, {L"a", "a"}}, "[[a]] "},
        {{{L"a", "a"}, {L"-", nullptr}, {L"b", "b"}}, "[[a]] [[b]] "},
        {{{L"a", "a"}, {L"\u060C", "virgul"}}, "[[a]] [[virgul]] "},
        {{{L"hello", nullptr, 1033}, {L",", nullptr, 1033}}, "hello , "},
    };
    for (const Row& r : rows) {
        Sentence sentence;
        sentence.Add(SPVA_Speak, L"x", r.words);
        EXPECT_EQ(kel::text::WideToUtf8(BuildEspeakSentence(sentence.First(), nullptr).text), r.text);
    }

    // espeak-ng pauses there: the comma adds at least 150 ms.
    CEspeakSynth synth(kel::text::Utf8ToWide(std::filesystem::path(KELMORO_ESPEAK_DATA).parent_path().string()), 22050,
                       1);
    auto seconds = [&](const std::wstring& text) {
        kel::sapi::CEngineSite site;
        synth.SetSite(&site);
        SPVSTATE state {};
        state.Volume = 100;
        EXPECT_FALSE(synth.Speak(text, state, {}));
        synth.SetSite(nullptr);
        return static_cast<double>(site.Audio().size() / 2) / 22050;
    };
    Sentence plain, comma;
    plain.Add(SPVA_Speak, L"x", {{L"a", "sal'Am"}, {L"b", "dunjA"}});
    comma.Add(SPVA_Speak, L"x", {{L"a", "sal'Am"}, {L"\u060C", nullptr}, {L"b", "dunjA"}});
    EXPECT_GT(seconds(BuildEspeakSentence(comma.First(), nullptr).text),
              seconds(BuildEspeakSentence(plain.First(), nullptr).text) + 0.15);
}

std::string Repeat(const std::string& unit, size_t times) {
    std::string out;
    while (times-- > 0) out += unit;
    return out;
}

// Words too long for one eSpeak word (espeak-ng 1.51 overruns its buffers
// past about 240 characters of phoneme input) are cut between phonemes into
// groups eSpeak can take, and eSpeak speaks all of them.
TEST(EspeakSentence, LongWordsAreCutBetweenPhonemesAndSpoken) {
    struct Row {
        const char* what;
        std::string phones;
    } rows[] = {
        {"a 200-letter word", Repeat("ba", 200)},
        {"affricates, stress and length", Repeat("tS'a:", 100)},
        {"two-letter names", Repeat("dZow", 100)},
        {"length inside ow", Repeat("d'o:wt", 60)},
        {"a long number", Repeat("sef*_jekmiljunodevistosijotSahA*hezA*o", 40)},
        {"5,000 characters", Repeat("ketAb", 1000)},
        {"just at the limit", Repeat("a", sembrel::kLongestPhonemeWord)},
    };
    CEspeakSynth synth(kel::text::Utf8ToWide(std::filesystem::path(KELMORO_ESPEAK_DATA).parent_path().string()), 22050,
                       1);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Sentence sentence;
        sentence.Add(SPVA_Speak, L"x", {{L"x", r.phones.c_str()}});
        const std::string built = kel::text::WideToUtf8(BuildEspeakSentence(sentence.First(), nullptr).text);
        std::string joined;
        size_t groups = 0;
        for (size_t at = 0; at < built.size();) {
            ASSERT_EQ(built.compare(at, 2, "[["), 0) << built.substr(at, 20);
            const size_t end = built.find("]] ", at);
            ASSERT_NE(end, std::string::npos);
            const std::string group = built.substr(at + 2, end - at - 2);
            EXPECT_LE(group.size(), sembrel::kLongestPhonemeWord);
            EXPECT_FALSE(group.empty());
            if (!joined.empty()) {
                const std::string seam = joined.substr(joined.size() - 1) + group.substr(0, 1);
                EXPECT_TRUE(seam != "tS" && seam != "dZ" && seam != "ow" && group[0] != ':' && joined.back() != '\'')
                    << "cut inside a phoneme: " << seam;
            }
            joined += group;
            ++groups;
            at = end + 3;
        }
        EXPECT_EQ(joined, r.phones) << "nothing lost or added";
        // Every group but the last is at least half the longest.
        EXPECT_LE(groups, 2 * r.phones.size() / sembrel::kLongestPhonemeWord + 1);

        kel::sapi::CEngineSite site;
        synth.SetSite(&site);
        SPVSTATE state {};
        state.Volume = 100;
        EXPECT_FALSE(synth.Speak(kel::text::Utf8ToWide(built), state, {}));
        synth.SetSite(nullptr);
        // About 40 ms or more per phoneme character at the normal rate: none is silent.
        EXPECT_GT(site.Audio().size() / 2, r.phones.size() * 22050 / 60) << "every group is heard";
    }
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
        {100, 0, 50, 0, 0, {50, 175, 50}}, // the host's volume times the fragment's
        {50, 0, 50, 0, 0, {25, 175, 50}},
        {0, 0, 100, 0, 0, {0, 175, 50}}, // volume 0 is silence
        {0, 0, 0, 0, 0, {0, 175, 50}},
        {100, 0, 400, 0, 0, {100, 175, 50}},    // each is cut to 100
        {100, -10, 100, 0, 0, {100, 80, 50}},   // 175 - 95
        {100, -1, 100, 0, 0, {100, 166, 50}},   // 9.5 truncated toward zero
        {100, 5, 100, 0, 0, {100, 310, 50}},    // 175 + 135
        {100, 10, 100, 5, 0, {100, 445, 50}},   // cut to 10 steps
        {100, -10, 100, -10, 0, {100, 80, 50}}, // eSpeak's slowest rate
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
