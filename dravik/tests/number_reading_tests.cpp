// How numbers, dates, times and the other templates are spoken: the exact
// phone strings a listener hears.
#include <gtest/gtest.h>

#include <boost/regex.hpp>

#include <limits>
#include <string>
#include <vector>

#include "dravik/stages/templates/digit_value.h"
#include "dravik/stages/templates/templates_pronunciation.h"
#include "dravik/tests/template_test_sentence.h"

namespace {

using Dravik::CTemplatesPronunciation;

struct Case {
    std::wstring text;
    std::string phones;
};

TEST(DigitValue, ReadsEveryDecimalDigitBlockAndSaturates) {
    EXPECT_EQ(Dravik::DigitValue(L'7'), 7);
    EXPECT_EQ(Dravik::DigitValue(L'\u06F7'), 7);                     // Persian
    EXPECT_EQ(Dravik::DigitValue(L'\u0667'), 7);                     // Arabic-Indic
    EXPECT_EQ(Dravik::DigitValue(L'\u096D'), 7);                     // Devanagari
    EXPECT_EQ(Dravik::DigitValue(L'\uFF17'), 7);                     // fullwidth
    EXPECT_EQ(Dravik::DigitValue(static_cast<wchar_t>(0x1D7D5)), 7); // mathematical bold, above U+FFFF
    for (wchar_t c : std::wstring(L"a/\u06EF\u06FA\u066A\u00B2\u2167"))
        EXPECT_EQ(Dravik::DigitValue(c), -1) << static_cast<int>(c);

    EXPECT_EQ(Dravik::DigitTextValue(L"  -\u06F1\u06F2\u0663x9"), -123);
    EXPECT_EQ(Dravik::DigitTextValue(L"+42"), 42);
    EXPECT_EQ(Dravik::DigitTextValue(L"abc"), 0);
    EXPECT_EQ(Dravik::DigitTextValue(L""), 0);
    EXPECT_EQ(Dravik::DigitTextValue(L"99999999999999999999999"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(Dravik::DigitTextValue(L"-99999999999999999999999"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(Dravik::DigitTextValue(L"2147483647"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(Dravik::DigitTextValue(L"-2147483648"), std::numeric_limits<int32_t>::min());

    EXPECT_EQ(Dravik::ToAsciiDigits(L"\u06F1\u06F4\u0660\u0662/x\uFF15"), L"1402/x5");
}

TEST(NumberReading, WholeNumbers) {
    const std::vector<Case> cases = {
        {L"0", "sefr"},
        {L"7", "haft"},
        {L"10", "dah"},
        {L"11", "ya:zdah"},
        {L"12", "dava:zdah"},
        {L"13", "sizdah"},
        {L"14", "c:aha:rdah"},
        {L"15", "pa:nzdah"},
        {L"16", "s:a:nzdah"},
        {L"17", "hefdah"},
        {L"18", "hej:dah"},
        {L"19", "nuzdah"},
        {L"20", "bist"},
        {L"21", "bistoyec"},
        {L"33", "siyose"},
        {L"44", "c:eheloc:aha:r"},
        {L"55", "panj:a:hopanj:"},
        {L"67", "s:astohaft"},
        {L"78", "hafta:dohas:t"},
        {L"89", "has:ta:donoh"},
        {L"99", "navadonoh"},
        {L"100", "sad"},
        {L"101", "sadoyec"},
        {L"110", "sadodah"},
        {L"115", "sadopa:nzdah"},
        {L"200", "devist"},
        {L"305", "sisadopanj:"},
        {L"412", "c:aha:rsadodava:zdah"},
        {L"580", "pa:nsadohas:ta:d"},
        {L"606", "s:es:sados:es:"},
        {L"730", "haftsadosi"},
        {L"871", "has:tsadohafta:doyec"},
        {L"999", "nohsadonavadonoh"},
        {L"1000", "heza:r"},
        {L"1001", "heza:royec"},
        {L"2000", "doheza:r"},
        {L"1000000", "yecmilyun"},
        {L"1000001", "yecmilyunoyec"},
        {L"1000000000", "yecmilya:rd"},
        {L"123456789", "sadobistosemilyunoc:aha:rsadopanj:a:hos:es:heza:rohaftsadohas:ta:donoh"},
        // Empty groups add neither a word nor a scale word.
        {L"5000300", "panj:milyunosisad"},
        // Persian digits read the same as ASCII ones.
        {L"\u06F1\u06F4\u06F0\u06F2", "heza:roc:aha:rsadodo"},
    };
    CTemplatesPronunciation reader;
    for (const Case& c : cases) EXPECT_EQ(reader.ReadNumber(c.text, true, true), c.phones) << c.phones;
}

TEST(NumberReading, SignsZerosAndTheLeadingOne) {
    CTemplatesPronunciation reader;
    struct Flagged {
        std::wstring text;
        bool readZeros;
        bool dropLeadingOne;
        std::string phones;
    };
    const std::vector<Flagged> cases = {
        {L"-7", true, true, "manfiyehaft"},
        {L"+7", true, true, "mosbatehaft"},
        // The minus word comes first, so the one of a thousand stays.
        {L"-1000", true, true, "manfiyeyecheza:r"},
        {L"1000", true, false, "yecheza:r"},
        {L"0", false, true, ""},
        {L"000", true, true, "sefr_sefr_sefr"},
        {L"000", false, true, ""},
        {L"007", true, true, "sefr_sefr_haft"},
        {L"007", false, true, "haft"},
        // Zeros in Persian digits are leading zeros too.
        {L"\u06F0\u06F0\u06F7", true, true, "sefr_sefr_haft"},
        {L"\u06F0\u06F0\u06F0", true, true, "sefr_sefr_sefr"},
        // More than 21 digits start the scale words again.
        {L"1" + std::wstring(21, L'0'), true, true, "yectrilya:rd"},
        {L"2" + std::wstring(24, L'0'), true, true, "doheza:r"},
        {L"3" + std::wstring(27, L'0'), true, true, "semilyun"},
    };
    for (const Flagged& c : cases)
        EXPECT_EQ(reader.ReadNumber(c.text, c.readZeros, c.dropLeadingOne), c.phones) << c.phones;
}

TEST(NumberReading, GroupsBelowAThousand) {
    CTemplatesPronunciation reader;
    EXPECT_EQ(reader.ReadGroup(0, 1, true), "sefr");
    EXPECT_EQ(reader.ReadGroup(0, 2, false), "");
    EXPECT_EQ(reader.ReadGroup(5, 2, false), "panj:");
    EXPECT_EQ(reader.ReadGroup(45, 3, false), "c:ehelopanj:");
    EXPECT_EQ(reader.ReadGroup(319, 3, false), "sisadonuzdah");
    // A digit count larger than the value needs is only leading zeros.
    EXPECT_EQ(reader.ReadGroup(319, 12, false), "sisadonuzdah");
}

// Reads text the way template detection does: the first template of the
// stage's list that matches the whole text.
std::string ReadAsTemplate(template_test::Stage& stage, const std::wstring& text) {
    CProcessText none;
    stage.detection->Detect(none, false); // puts the number template in place
    const auto& list = stage.detection->Templates();
    for (size_t k = 0; k < list.size(); ++k) {
        boost::wsmatch m;
        if (!boost::regex_match(text, m, list[k].expression)) continue;
        std::vector<std::wstring> groups;
        for (size_t g = 0; g < m.size(); ++g) groups.push_back(m[g].matched ? m[g].str() : std::wstring());
        Dravik::CTemplatesPronunciation reader = stage.detection->Pronunciation();
        return reader.ReadTemplate(text, Dravik::CTemplateMatch(groups), static_cast<int>(k) + 1);
    }
    return "<no template>";
}

TEST(TemplateReading, DecimalsPercentMoneyAndExponents) {
    template_test::Stage stage; // template switch 2: decimals
    const std::vector<Case> cases = {
        {L"3.14", "se_momayez_c:aha:rdah_sadom"},
        {L"12.5", "dava:zdah_momayez_nim"},
        {L"0.5", "sefr_momayez_nim"},
        {L"12.25", "dava:zdah_momayez_bistopanj:_sadom"},
        {L"3.05", "se_momayez_panj:_sadom"},
        {L"-0.75", "manfiye_sefr_momayez_hafta:dopanj:_sadom"},
        {L"0.125", "sefr_momayez_sadobistopanj:_heza:rom"},
        // A fraction of zeros still says its zero.
        {L"2.0", "do_momayez_sefr_dahom"},
        // Without a point the digits are one number.
        {L"125", "sadobistopanj:"},
        {L"12,345", "dava:zdahheza:rosisadoc:ehelopanj:"},
        {L"-15", "manfiye_pa:nzdah"},
        {L"+15", "pa:nzdah"},
        // A lone digit with its sign, and a fraction with its point alone.
        {L"-5", "manfiye_panj:"},
        {L"5", "panj:"},
        {L".5", "momayez_panj:_dahom"},
        {L"-.25", "manfiye_momayez_bistopanj:_sadom"},
        {L"1.5e3", "yec_momayez_nim_betava:ne_se"},
        {L"25e-3", "bistopanj:_betava:ne_manfiyese"},
        {L"50%", "panj:a:h_darsad"},
        {L"50\u066A", "panj:a:h_darsad"},
        {L"+12.5%", "dava:zdah_momayez_nim_darsad"},
        {L"$100", "sad_dola:r"},
        {L"$1,250.75", "heza:rodevistopanj:a:h_momayez_hafta:dopanj:_sadom_dola:r"},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadAsTemplate(stage, c.text), c.phones) << c.phones;
}

TEST(TemplateReading, WholeNumbersWithThousandsCommas) {
    template_test::Stage stage;
    stage.settings.templateActive = 1;
    const std::vector<Case> cases = {
        {L"12,345", "dava:zdahheza:rosisadoc:ehelopanj:"},
        {L"1,000,000", "yecmilyun"},
        {L"-5", "manfiye_panj:"},
        {L"+5", "panj:"},
        {L"0", "sefr"},
        {L"00", ""},
        {L"12.5", "<no template>"},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadAsTemplate(stage, c.text), c.phones) << c.phones;
}

TEST(TemplateReading, DatesTimesRationalsAndDigitGroups) {
    template_test::Stage stage;
    const std::vector<Case> cases = {
        // Year first: day, month, year; the ezafe after a vowel is "ye".
        {L"1402/05/12", "dava:zdahe_panj:e_heza:roc:aha:rsadodo"},
        {L"96/2/15", "pa:nzdahe_doye_navados:es:"},
        {L"1399.3.3", "seye_seye_heza:rosisadonavadonoh"},
        // Day first.
        {L"12-05-96", "dava:zdahe_panj:e_navados:es:"},
        {L"21/3/1402", "bistoyece_seye_heza:roc:aha:rsadodo"},
        {L"10:30", "daho_si_daqiqe"},
        {L"2:30", "dovo_si_daqiqe"},
        {L"12:00", "dava:zdah"},
        {L"0:05", "panj:_daqiqe"},
        {L"10:30:15", "daho_si_daqiqevo_pa:nzdah_sa:niye"},
        {L"23:59:01", "bistosevo_panj:a:honoh_daqiqevo_yec_sa:niye"},
        {L"0:00:05", "panj:_sa:niye"},
        {L"0:00", "sefr"},
        {L"0:00:00", "sefr"},
        {L"1/3", "yec_sevom"},
        {L"1/2", "yec_dovom"},
        {L"3/4", "se_c:aha:rom"},
        {L"12-345-678", "dava:zdah_xate_tire_sisadoc:ehelopanj:_xate_tire_s:es:sadohafta:dohas:t"},
        {L"0912-345-6789", "sefr_noh_dava:zdah_xate_tire_sisadoc:ehelopanj:_xate_tire_s:astohaft_has:ta:donoh"},
        {L"12345678-01", "sadobistose_c:aha:rsadopanj:a:hos:es:_hafta:dohas:t_xate_tire_sefr_yec"},
        {L"12345678901-5", "sadobistose_c:aha:rsadopanj:a:hos:es:_haftsadohas:ta:donoh_sefr_yec_xate_tire_panj:"},
        // Two numbers are a range, unless one starts with a zero.
        {L"1398-1400", "heza:rosisadonavadohas:t_ta:_heza:roc:aha:rsad"},
        {L"5-7", "panj:_ta:_haft"},
        {L"12-05", "dava:zdah_xate_tire_sefr_panj:"},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadAsTemplate(stage, c.text), c.phones) << c.phones;

    // With no punctuation read, the dash between digit groups is silent too.
    stage.settings.punctuationMode = 2;
    EXPECT_EQ(ReadAsTemplate(stage, L"12-345-678"), "dava:zdahsisadoc:ehelopanj:s:es:sadohafta:dohas:t");
}

TEST(TemplateReading, UnknownTemplateNumberReadsNothing) {
    CTemplatesPronunciation reader;
    const Dravik::CTemplateMatch match({L"5", L"5"});
    EXPECT_EQ(reader.ReadTemplate(L"5", match, 0), "");
    EXPECT_EQ(reader.ReadTemplate(L"5", match, 9), "");
}

} // namespace
