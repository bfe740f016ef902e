#include <gtest/gtest.h>

#include "dravik/shared/error/error.h"
#include "dravik/stages/correction/pronunciation/letter_rule_table.h"
#include "dravik/stages/correction/pronunciation/pronunciation_stage.h"
#include "platform/text/utf.h"

namespace {

using Dravik::CPronunciationStage;

struct SpellingCase {
    const wchar_t* word;
    const char* phones;
};

TEST(PronunciationCorrectPhones, SpellsUnknownWordsByTheLetterRules) {
    const SpellingCase cases[] = {
        // long vowels from alef, vav and yeh after a consonant
        {L"کتاب", "cata:b"},
        {L"شیر", "s:ir"},
        {L"سیب", "sib"},
        {L"کوه", "kuh"},
        {L"ماه", "ma:h"},
        // alef with madda and alef at the start
        {L"آب", "?a:b"},
        {L"آمد", "?a:mad"},
        {L"او", "?av"},
        // a written vowel after an initial alef, and no vowel after that mark
        {L"اِمروز", "?emruz"},
        // a final heh: silent after a consonant, heard in a two-letter word or after a long vowel
        {L"خانه", "xa:ne"},
        {L"نامه", "na:me"},
        {L"بچه", "bac:e"},
        {L"ده", "dah"},
        // "a" between two consonants without a mark
        {L"مرد", "marad"},
        {L"گل", "g:al"},
        // an initial vav or yeh is a consonant with no vowel after it
        {L"یک", "yc"},
        // written marks and sukun
        {L"مُسْلِم", "moslem"},
        // shadda: the consonant twice, with or without a vowel mark before the doubling mark
        {L"مُحَمَّد", "mohammad"},
        {L"تَمَّ", "tamma"},
        {L"حمّام", "hamma:m"},
        {L"\u0651بد", "bad"},
        // tanwin after a consonant
        {L"کتابٌ", "cata:bon"},
        {L"کتابٍ", "cata:ben"},
        // Arabic kaf, yeh and teh marbuta read as the Persian letters
        {L"كيك", "cic"},
        {L"کیك", "cic"},
        {L"نامة", "na:me"},
        {L"علي", "?ali"},
    };
    CPronunciationStage rules(false);
    for (const auto& c : cases) EXPECT_EQ(rules.CorrectPhones(c.word), c.phones) << kel::text::WideToUtf8(c.word);
}

TEST(PronunciationCorrectPhones, TheFinalVowelFlagEndsEveryWordInAVowel) {
    CPronunciationStage rules(true);
    EXPECT_EQ(rules.CorrectPhones(L"کتاب"), "cata:ba");
    EXPECT_EQ(rules.CorrectPhones(L"خانه"), "xa:ne?a");
    EXPECT_EQ(rules.CorrectPhones(L""), "?a");
}

TEST(PronunciationConvertPhones, WritesRulePhonesInTheLexiconNotation) {
    const std::pair<const char*, const char*> cases[] = {
        // k and g stay velar before a:, u and o, and are palatal elsewhere
        {"kAkUkokegAgegI", "ka:kukocega:g:eg:i"},
        {"SZcj", "s:z:c:j:"},
        // a glottal stop between two vowels
        {"bAe", "ba:?e"},
        {"boU", "bo?u"},
        // a first vowel gets a glottal stop before it and stays as it is
        {"Aab", "?Aab"},
        {"ebA", "?eba:"},
        // blanks stand for nothing
        {" b a ", "ba"},
        {"", ""},
    };
    for (const auto& [rule, lexicon] : cases) EXPECT_EQ(CPronunciationStage::ConvertPhones(rule), lexicon) << rule;
}

TEST(PronunciationLetters, SolarLettersAreTheFourteenTheArticleAssimilatesTo) {
    for (wchar_t c : std::wstring(L"تثدذرزسشصضطظلن")) EXPECT_TRUE(Dravik::IsSolarLetter(c)) << int(c);
    for (wchar_t c : std::wstring(L"ابپجچحخعغفقکگمو هیژآء")) EXPECT_FALSE(Dravik::IsSolarLetter(c)) << int(c);
    EXPECT_FALSE(Dravik::IsSolarLetter(L'x'));
    ASSERT_NE(Dravik::FindLetterRule(0x0634), nullptr);
    EXPECT_EQ(Dravik::FindLetterRule(0x0634)->phone, 'S');
    EXPECT_EQ(Dravik::FindLetterRule(0x0629), nullptr); // teh marbuta is rewritten before the table is read
}

class FixedModel : public Dravik::ILetterToSound {
public:
    explicit FixedModel(bool* cleared) : cleared_(cleared) {}
    std::string Predict(const std::wstring& word) override { return "model" + std::to_string(word.size()); }
    void Clear() override { *cleared_ = true; }

private:
    bool* cleared_;
};

TEST(PronunciationModel, PredictAsksTheModelAndReleaseClearsIt) {
    CPronunciationStage stage(false);
    EXPECT_THROW(stage.Predict(L"کتاب"), Dravik::CError);
    bool cleared = false;
    stage.SetModel(std::make_unique<FixedModel>(&cleared));
    EXPECT_EQ(stage.Predict(L"کتاب"), "model4");
    stage.Release();
    EXPECT_TRUE(cleared);
    EXPECT_FALSE(stage.HasModel());
    stage.Release(); // nothing left to release
}

} // namespace
