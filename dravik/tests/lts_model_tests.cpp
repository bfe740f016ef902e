#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "dravik/shared/error/error.h"
#include "dravik/stages/correction/pronunciation/probability_lts.h"
#include "platform/text/utf.h"
#include "testing/scratch_dir.h"
#include "tools/lts-write/lts_model_writer.h"

namespace {

using Dravik::CProbabilityLTS;

// Stores a model text as the writer does and returns its path.
std::string Store(const kel::testing::ScratchDir& dir, const std::string& text, const char* name = "lts.model") {
    return kel::text::WideToUtf8(dir.Write(name, ScrambleModelText(text)));
}

std::string ThirtyTwoEmptyGroups() {
    std::string text = "32\n";
    for (int g = 0; g < 32; ++g) text += "0\n";
    return text;
}

// A hand-made model: no bigrams or trigrams, so every letter takes the most
// probable unigram its marks leave it.
LtsModelSource TinyModel() {
    LtsModelSource model;
    model.groups.resize(32);
    auto group = [&](int number, std::vector<std::pair<const char*, float>> units) {
        for (const auto& [unit, logProb] : units) {
            model.groups[number - 1].push_back({unit, 1});
            model.unigrams.push_back({unit, logProb, 0});
        }
    };
    group(1, {{"A(627)", -0.5f}, {"?a(627)", -1.5f}, {"-(627)", -2}});
    group(2, {{"be(628)", -0.3f}, {"ba(628)", -1}, {"b(628)", -1.5f}, {"bo(628)", -2}});
    group(8, {{"d(62f)", -0.5f}, {"da(62f)", -1}, {"do(62f)", -2}});
    group(22, {{"k(6a9)", -0.5f}});
    group(27, {{"u(648)", -0.5f}, {"v(648)", -1}});
    group(28, {{"i(6cc)", -0.5f}, {"y(6cc)", -1}});
    for (const char* unit : {"A(622)", ".(200c)", "SW", "EW"}) model.unigrams.push_back({unit, -1, 0});
    return model;
}

class LtsModelTest : public ::testing::Test {
protected:
    void SetUp() override { model.LoadModel(Store(dir, BuildModelText(TinyModel()))); }

    kel::testing::ScratchDir dir {"lts-model"};
    CProbabilityLTS model;
};

TEST(LtsModelFile, WhatTheWriterStoresTheReaderReads) {
    kel::testing::ScratchDir dir("lts-round-trip");
    LtsModelSource source = TinyModel();
    source.bigrams = {{"be(628)", "d(62f)", -0.125f, -0.5f}};
    source.trigrams = {{"SW", "be(628)", "d(62f)", -0.0625f}};
    CProbabilityLTS model;
    model.LoadModel(Store(dir, BuildModelText(source)));
    ASSERT_TRUE(model.IsLoaded());
    ASSERT_EQ(model.GroupCount(), 32u);
    for (size_t g = 0; g < 32; ++g) {
        std::vector<std::string> expected;
        for (const auto& member : source.groups[g]) expected.push_back(member.unit);
        EXPECT_EQ(model.GroupUnits(g), expected) << g;
    }
    EXPECT_FLOAT_EQ(model.UnigramLogProb("be(628)"), -0.3f);
    EXPECT_FLOAT_EQ(model.BigramLogProb("be(628)", "d(62f)"), -0.125f);
    EXPECT_FLOAT_EQ(model.TrigramLogProb("SW", "be(628)", "d(62f)"), -0.0625f);
}

TEST(LtsModelFile, LookUpsBackOffAndKeysAreTheUnitsWrittenTogether) {
    kel::testing::ScratchDir dir("lts-keys");
    const std::string text = ThirtyTwoEmptyGroups() +
                             "3 2 1\n"
                             "A(622) -1 -0.5\nEW -2 -0.25\nA(622) -9 -9\n" // the repeated unigram is ignored
                             "A(622) EW -0.75 -0.125\nA(622) EW -5 -5\n"   // so is the repeated bigram
                             "A(622) EW EW -0.3\n"
                             "anything after the last trigram is ignored";
    CProbabilityLTS model;
    model.LoadModel(Store(dir, text));
    EXPECT_FLOAT_EQ(model.UnigramLogProb("A(622)"), -1);
    EXPECT_FLOAT_EQ(model.UnigramLogProb("SW"), -99);
    EXPECT_FLOAT_EQ(model.BigramLogProb("A(622)", "EW"), -0.75f);
    // The key is "A(622)EW", however the two units divide it.
    EXPECT_FLOAT_EQ(model.BigramLogProb("A(62", "2)EW"), -0.75f);
    EXPECT_FLOAT_EQ(model.BigramLogProb("EW", "A(622)"), -1 + -0.25f); // unigram plus EW's back-off
    EXPECT_FLOAT_EQ(model.BigramLogProb("SW", "A(622)"), -1);          // SW has no back-off weight
    EXPECT_FLOAT_EQ(model.TrigramLogProb("A(622)", "EW", "EW"), -0.3f);
    EXPECT_FLOAT_EQ(model.TrigramLogProb("A(622)", "EW", "A(622)"), -1 + -0.25f + -0.125f);
    EXPECT_FLOAT_EQ(model.TrigramLogProb("SW", "EW", "A(622)"), -1 + -0.25f); // no bigram SW EW
}

// The reader's own way with short decimals gives what the library's gives.
TEST(LtsModelFile, NumbersReadAsTheLibraryReadsThem) {
    kel::testing::ScratchDir dir("lts-numbers");
    std::vector<std::string> numbers = {"0",           "-0",         "1",          "-2.5",      "0.1",
                                        "-0.30000001", "16777217",   "0.000001",   "99.999999", "-4.36759",
                                        "1e-3",        "+0.75",      "-1.337459e2", "3.4028235e38", "7.",
                                        "123456789012345678", "0.33333333333333333333"};
    std::mt19937 random(7);
    for (int i = 0; i < 20000; ++i) {
        std::string n = (random() % 2 ? "-" : "") + std::to_string(random() % 100000);
        const unsigned decimals = random() % 12;
        if (decimals) n += "." + std::to_string(random() % 1000000000 + 1000000000).substr(0, decimals);
        numbers.push_back(n);
    }
    std::string text = ThirtyTwoEmptyGroups() + std::to_string(numbers.size()) + " 0 0\n";
    for (size_t i = 0; i < numbers.size(); ++i) text += "u" + std::to_string(i) + " " + numbers[i] + " 0\n";
    CProbabilityLTS model;
    model.LoadModel(Store(dir, text));
    for (size_t i = 0; i < numbers.size(); ++i) {
        const std::string& n = numbers[i];
        float expected = 0;
        std::from_chars(n.data() + (n[0] == '+'), n.data() + n.size(), expected);
        const float got = model.UnigramLogProb("u" + std::to_string(i));
        ASSERT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(expected)) << n;
    }
}

TEST(LtsModelFile, ASecondLoadReadsNothing) {
    kel::testing::ScratchDir dir("lts-twice");
    const std::string path = Store(dir, BuildModelText(TinyModel()));
    CProbabilityLTS model;
    model.LoadModel(path);
    std::filesystem::remove(path);
    EXPECT_NO_THROW(model.LoadModel(path));
    EXPECT_FLOAT_EQ(model.UnigramLogProb("be(628)"), -0.3f);
}

TEST(LtsModelFile, MissingShortOrTruncatedModelsAreRefused) {
    kel::testing::ScratchDir dir("lts-refused");
    const auto message = [&](const std::string& path) {
        CProbabilityLTS model;
        try {
            model.LoadModel(path);
        } catch (const Dravik::CError& e) {
            EXPECT_FALSE(model.IsLoaded());
            EXPECT_EQ(model.GroupCount(), 0u);
            return std::string(e.what());
        }
        return std::string("loaded");
    };
    EXPECT_EQ(message(kel::text::WideToUtf8(dir.File("none.model"))),
              "Error(CProbabilityLTS::DecryptModelFile): path of model file wasn't correct.");
    std::string few = "31\n";
    for (int g = 0; g < 31; ++g) few += "1 A(627) 1\n";
    EXPECT_EQ(message(Store(dir, few + "0 0 0\n", "few.model")),
              "Error(CProbabilityLTS::LoadModel): the model has 31 letter groups; the letter table needs 32.");
    const std::string text = BuildModelText(TinyModel());
    EXPECT_EQ(message(Store(dir, text.substr(0, text.size() - 5), "cut.model")),
              "Error(CProbabilityLTS::LoadModel): the model text ends or is unreadable at unigram 19.");
    EXPECT_EQ(message(Store(dir, ThirtyTwoEmptyGroups() + "1 0 0\nA(622) x 0\n", "letters.model")),
              "Error(CProbabilityLTS::LoadModel): the model text ends or is unreadable at unigram 1.");
}

TEST_F(LtsModelTest, WrittenMarksAndNeighboursChooseTheUnits) {
    const struct {
        const wchar_t* word;
        const char* phones;
    } cases[] = {
        // Joiners, blanks and hamza forms make no column.
        {L"\u200c \u0621\u0623", ""},
        // Alef madda is always "A(622)", with a glottal stop before it at the start.
        {L"آب", "?a:be"},
        // Unmarked, beh takes its likeliest unit; sukun leaves only the bare
        // consonant, fatha only units whose second character is "a".
        {L"دبد", "dabed"},
        {L"دبْد", "dabd"},
        {L"دبَد", "dabad"},
        // Shadda doubles the consonant's first phone.
        {L"بدّ", "bedd"},
        // Tanwin after a vowel-final unit adds "n"; a final alef with tanwin
        // is silent and carries the tanwin, and the consonant before it is bare.
        {L"بدٌ", "bedon"},
        {L"بداً", "bedan"},
        // A final alef after waw is silent.
        {L"دوا", "du"},
        // k is palatal before i, velar before A.
        {L"کی", "ci"},
        {L"کا", "ka:"},
        // A glottal stop between two vowels.
        {L"دای", "da:?i"},
        // Characters outside the table make no column.
        {L"دAا", "da:"},
    };
    for (const auto& c : cases) EXPECT_EQ(model.Predict(c.word), c.phones) << kel::text::WideToUtf8(c.word);
}

TEST_F(LtsModelTest, AWordOfMoreThanFortyNineLettersIsReadInPartsOfFortyNine) {
    const std::wstring fortyNine(49, L'د');
    EXPECT_EQ(model.Predict(fortyNine), "da" + std::string(48, 'd'));
    // Every letter is read: the letters after the forty-ninth as a word of their own.
    EXPECT_EQ(model.Predict(fortyNine + L"دبد"), model.Predict(fortyNine) + model.Predict(L"دبد"));
    EXPECT_EQ(model.Predict(std::wstring(49 * 40, L'د')), [&] {
        std::string forty;
        for (int i = 0; i < 40; ++i) forty += model.Predict(fortyNine);
        return forty;
    }());
    // A mark after the forty-ninth letter is read with it (fatha asks for "da").
    EXPECT_EQ(model.Predict(fortyNine + L"\u064e"), "da" + std::string(47, 'd') + "da");
    EXPECT_EQ(model.Predict(fortyNine + L"\u064eبد"), "da" + std::string(47, 'd') + "da" + model.Predict(L"بد"));
}

TEST_F(LtsModelTest, ALetterWithNoUnitLeftFailsThePrediction) {
    // Kasra on a final dal asks for "de", which the model does not have.
    EXPECT_THROW(model.Predict(L"بدِ"), Dravik::CError);
    // The model answers the next word as before.
    EXPECT_EQ(model.Predict(L"دبد"), "dabed");
}

TEST(LtsFinishPhones, WritesJoinedUnitsInTheLexiconNotation) {
    const std::pair<const char*, const char*> cases[] = {
        {"ketAb", "ceta:b"},  {"Ab", "?a:b"},         {"kAr", "ka:r"},
        {"gol", "gol"},       {"gel", "g:el"},        {"dAneSju", "da:nes:j:u"},
        {"mAi", "ma:?i"},     {"brAdar", "bara:dar"}, {"cAy", "c:a:y"},
        {"kowsar", "kowsar"}, {"Zk", "z:ac"},         {"", ""},
    };
    for (const auto& [joined, phones] : cases)
        EXPECT_EQ(CProbabilityLTS::FinishPhones(joined, false), phones) << joined;
    // A last heh with a mark reads its final e as i.
    EXPECT_EQ(CProbabilityLTS::FinishPhones("xAne", true), "xa:ni");
    EXPECT_EQ(CProbabilityLTS::FinishPhones("xAne", false), "xa:ne");
}

} // namespace
