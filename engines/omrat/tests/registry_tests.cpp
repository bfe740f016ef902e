// "speaklanguage" and "defaultrate": read at every Speak with read access
// only, and the synthesizer and language each dialect reaches.
#include "engines/omrat/tests/omrat_fixture.h"

using kel::sapi::CEngineSite;
using omrat_test::OmratTest;
using omrat_test::Peak;
using omrat_test::Voice;

namespace {

using OmratRegistry = OmratTest;

constexpr int kNoValue = INT32_MIN;

TEST_F(OmratRegistry, ValuesSetDialectAndRateBase) {
    const struct {
        const char* name;
        int speakLanguage; // kNoValue: not there
        int defaultRate;
        bool unprivileged;
        int dialect, speed;
    } cases[] = {
        {"no values", kNoValue, kNoValue, false, ECI_DIALECT_AMERICAN_ENGLISH, 57},
        {"rate without language is not read", kNoValue, 100, false, ECI_DIALECT_AMERICAN_ENGLISH, 57},
        {"language without rate", 1, kNoValue, false, ECI_DIALECT_BRITISH_ENGLISH, 57},
        {"both", 9, 100, false, ECI_DIALECT_FINNISH, 100},
        {"out of the table", 10, 30, false, ECI_DIALECT_AMERICAN_ENGLISH, 30},
        {"a normal user reads them too", 1, 70, true, ECI_DIALECT_BRITISH_ENGLISH, 70},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveValues();
        if (c.speakLanguage != kNoValue) SetDword(L"speaklanguage", c.speakLanguage);
        if (c.defaultRate != kNoValue) SetDword(L"defaultrate", c.defaultRate);
        kel::win::SetRegistryUnprivileged(c.unprivileged);
        ClearLog();
        Voice voice;
        voice.Start();
        CEngineSite site;
        site.AbortAfterBytes(1);
        ASSERT_EQ(voice.SpeakText(L"a", &site), S_OK);
        EXPECT_EQ(LastCall("eciSetParam 9 ").rfind("eciSetParam 9 " + std::to_string(c.dialect) + " ", 0), 0u)
            << LastCall("eciSetParam 9 ");
        EXPECT_EQ(Sent(ECI_VOICE_SPEED), c.speed);
        kel::win::SetRegistryUnprivileged(false);
    }
}

TEST_F(OmratRegistry, AnyValueOfFourBytesCounts) {
    const uint8_t french[4] = {4, 0, 0, 0};
    const uint8_t shortValue[2] = {6, 0};
    const uint8_t longValue[8] = {6, 0, 0, 0, 0, 0, 0, 0};
    const struct {
        const char* name;
        DWORD type;
        const void* data;
        DWORD size;
        int dialect;
    } cases[] = {
        {"binary of 4 bytes", REG_BINARY, french, 4, ECI_DIALECT_FRENCH},
        {"2 bytes", REG_BINARY, shortValue, 2, ECI_DIALECT_AMERICAN_ENGLISH},
        {"8 bytes", REG_BINARY, longValue, 8, ECI_DIALECT_AMERICAN_ENGLISH},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveValues();
        SetValue(L"speaklanguage", c.type, c.data, c.size);
        ClearLog();
        Voice voice;
        voice.Start();
        CEngineSite site;
        site.AbortAfterBytes(1);
        ASSERT_EQ(voice.SpeakText(L"a", &site), S_OK);
        EXPECT_EQ(LastCall("eciSetParam 9 ").rfind("eciSetParam 9 " + std::to_string(c.dialect) + " ", 0), 0u)
            << LastCall("eciSetParam 9 ");
    }
}

TEST_F(OmratRegistry, AChangeTakesEffectAtTheNextSpeakAndANegativeLanguageKeepsTheDialect) {
    Voice voice;
    voice.Start();
    CEngineSite site;
    SetDword(L"speaklanguage", 6);
    ASSERT_EQ(voice.SpeakText(L"ja", &site), S_OK);
    EXPECT_EQ(LastCall("speak ").rfind("speak espeak de ", 0), 0u) << LastCall("speak ");

    SetDword(L"speaklanguage", -1);
    ClearLog();
    ASSERT_EQ(voice.SpeakText(L"ja", &site), S_OK);
    EXPECT_TRUE(Calls("eciSetParam 9 ").empty());
    EXPECT_EQ(LastCall("speak ").rfind("speak espeak de ", 0), 0u) << LastCall("speak ");

    SetDword(L"speaklanguage", 0);
    ASSERT_EQ(voice.SpeakText(L"yes", &site), S_OK);
    EXPECT_EQ(LastCall("speak ").rfind("speak flite cmu_us_kal16 ", 0), 0u) << LastCall("speak ");
}

TEST_F(OmratRegistry, EachDialectReachesItsSynthesizerAndLanguage) {
    const struct {
        int speakLanguage;
        const char* reached;
    } cases[] = {
        {0, "flite cmu_us_kal16"}, {1, "flite cmu_us_awb"}, {2, "espeak es"},           {3, "espeak es-419"},
        {4, "espeak fr-fr"},       {5, "espeak fr-fr"},     {6, "espeak de"},           {7, "espeak it"},
        {8, "espeak pt-br"},       {9, "espeak fi"},        {10, "flite cmu_us_kal16"},
    };
    Voice voice;
    voice.Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speakLanguage);
        SetDword(L"speaklanguage", c.speakLanguage);
        ClearLog();
        CEngineSite site;
        ASSERT_EQ(voice.SpeakText(L"one two", &site), S_OK);
        EXPECT_EQ(LastCall("speak ").rfind(std::string("speak ") + c.reached + " ", 0), 0u) << LastCall("speak ");
        EXPECT_GT(Peak(site.Audio()), 1000);
    }
}

} // namespace
