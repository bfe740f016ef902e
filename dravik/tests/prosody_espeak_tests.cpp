// The eSpeak phoneme forms read back through espeak-ng itself: each name must
// be one phoneme of its Persian voice, and the stress mark must land on the
// vowel the lexicon marked.
#include <gtest/gtest.h>

#include "testing/program_output.h"

#include "dravik/stages/prosody/output/output_builder.h"
#include "dravik/stages/prosody/phones/espeak_names.h"
#include "dravik/stages/prosody/phones/phone_string_reader.h"
#include "dravik/stages/prosody/phones/phone_table.h"
#include "dravik/stages/prosody/phones/syllabifier.h"
#include "dravik/tests/prosody_test_words.h"

namespace {

using namespace nsDSP;

// espeak-ng's standard output for these arguments, trimmed; nullopt when it cannot run.
std::optional<std::string> Espeak(std::vector<std::string> args) {
    std::optional<std::string> text = kel::testing::ProgramOutput("espeak-ng", std::move(args));
    if (!text) return std::nullopt;
    while (!text->empty() && (text->back() == '\n' || text->back() == ' ')) text->pop_back();
    while (!text->empty() && text->front() == ' ') text->erase(0, 1);
    return text;
}

// What espeak-ng must read the word's form as: one name per phoneme, "|"
// between them, the stress mark before the stressed vowel (the diphthong is
// its two parts o and w).
std::string ExpectedReading(const std::string& phones, bool& stressed) {
    CPhonemeList phonemes;
    int32_t stress = -1;
    PhoneStringToPhonemes(phones, phonemes, stress);
    stressed = stress > 0;
    std::string out;
    int32_t vowels = 0;
    for (const CPhoneme& p : phonemes) {
        if (!out.empty()) out += '|';
        if (IsVowel(p) && ++vowels == stress) out += '\'';
        out += p.phoneIndex == PhoneIndexOf('w') ? "o|w" : std::string(EspeakName(p.phoneIndex));
    }
    return out;
}

class EspeakReadBack : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Espeak({"--version"})) GTEST_SKIP() << "espeak-ng is not installed";
    }
};

TEST_F(EspeakReadBack, EveryPhoneAndStressMarkReadsBackAsWritten) {
    // Together these words hold every phone of the table.
    const char* words[] = {"keta:b^", "c:a:y^", "j:a:n^", "s:ir^", "z:a^le", "xub",  "g:ol^", "qand",  "?ab",
                           "cowm",    "pedar^", "fil",    "mohr^", "hiz",    "gorg", "vasat", "ba_ba", "bu^de"};
    std::string covered;
    for (const char* w : words) {
        auto results = prosody_test::MakeWords({{L"w", "N", w}});
        COutputBuilder builder(nullptr, nullptr);
        COutputBuilder::Store(results, builder.BuildAltPhoneFormat(results));
        const std::string form = results[0]->GetFirstPhones();
        auto read = Espeak({"-v", "fa", "-q", "-x", "--sep=|", "[[" + form + "]]"});
        ASSERT_TRUE(read) << form;
        bool stressed = false;
        const std::string expected = ExpectedReading(w, stressed);
        std::string got = *read;
        // Without a mark espeak-ng chooses a stress of its own.
        if (!stressed) std::erase(got, '\'');
        EXPECT_EQ(got, expected) << w << " -> " << form;
        // The form the analyser prints is what espeak-ng echoes.
        if (stressed) {
            EXPECT_EQ(*Espeak({"-v", "fa", "-q", "-x", "[[" + form + "]]"}), form) << w;
        }

        CPhonemeList phonemes;
        int32_t ignored = 0;
        PhoneStringToPhonemes(w, phonemes, ignored);
        for (const CPhoneme& p : phonemes) covered += PhoneTable()[static_cast<size_t>(p.phoneIndex)].code;
    }
    for (size_t i = 0; i < kPhoneCount; ++i)
        EXPECT_NE(covered.find(PhoneTable()[i].code), std::string::npos) << PhoneTable()[i].code;
}

TEST_F(EspeakReadBack, LengthMarksOfThePredictedFormLengthenTheVowel) {
    PhoneStatisticsTable table {};
    for (auto& row : table) row = {100.0f, 10.0f, 0.0f, 0.0f};
    SetPhoneStatistics(table);
    const struct {
        const char* phones;
        const char* reading;
    } cases[] = {
        {"keta:b^", "k|e:|t|'A:|b"},
        {"now^", "n|'o:|w"},
        {"c:i^ze", "tS|'i:|z|e:"},
    };
    for (const auto& c : cases) {
        auto results = prosody_test::MakeWords({{L"w", "N", c.phones}});
        CWordList words(1);
        words[0].phones = c.phones;
        PhoneStringToPhonemes(words[0].phones, words[0].phonemes, words[0].stressNumber);
        for (CPhoneme& p : words[0].phonemes) p.duration = 200; // every vowel long
        Syllabify(words[0].syllables, words[0].phonemes, words[0].stressNumber);
        COutputBuilder builder(nullptr, nullptr);
        COutputBuilder::Store(results, builder.BuildAltProsodyFormat(words, results));
        const std::string form = results[0]->GetFirstPhones();
        EXPECT_EQ(Espeak({"-v", "fa", "-q", "-x", "--sep=|", "[[" + form + "]]"}), c.reading) << form;
    }
}

TEST_F(EspeakReadBack, TheAffricatesSoundAsAffricates) {
    // "St" and "Zd" would be the clusters sh-t and zh-d.
    EXPECT_EQ(Espeak({"-v", "fa", "-q", "--ipa", "[[" + std::string(EspeakName(PhoneIndexOf('c'))) + "'Aj]]"}),
              "tʃˈɑj");
    EXPECT_EQ(Espeak({"-v", "fa", "-q", "--ipa", "[[" + std::string(EspeakName(PhoneIndexOf('j'))) + "'An]]"}),
              "dʒˈɑn");
}

} // namespace
