// Template detection over the punctuation table of the letters document: the
// marks of a sentence read as each punctuation mode and mask says.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dravik/shared/resources/punctuation_table.h"
#include "dravik/stages/templates/punctuation_table_readings.h"
#include "dravik/tests/template_test_sentence.h"

namespace {

Dravik::PunctuationMark Mark(std::string fa, std::string en, bool byDefault, uint32_t bit, int32_t group) {
    Dravik::PunctuationMark m;
    m.persianReading = std::move(fa);
    m.englishReading = std::move(en);
    m.readByDefault = byDefault;
    m.bit = bit;
    m.group = group;
    return m;
}

TEST(TemplatesPunctuationTable, MarksReadByModeAndMask) {
    Dravik::PunctuationTable table;
    table.Insert(L':', Mark("do_noqte", "colon", false, 0x20, 0));
    table.Insert(L'(', Mark("pa:ra:ntez_ba:z", "left paren", false, 0x1, 1));
    table.Insert(L')', Mark("pa:ra:ntez_baste", "right paren", false, 0x2, 1));
    table.Insert(L'/', Mark("?esla:s:", "slash", true, 0x200, 2));
    table.Insert(L'\u061F', Mark("?ala:mate_so?a:l", "question mark", false, 0x80, 0));

    Dravik::CSettings settings;
    Dravik::CTemplatesDetection stage(std::make_unique<Dravik::CPunctuationTableReadings>(std::move(table)));
    stage.settings = &settings;

    struct Mode {
        int32_t mode;
        uint32_t mask1, mask2, mask3;
        std::vector<std::string> marks; // ":", "(", ")", "/", "؟"
    };
    const std::vector<Mode> modes = {
        // A colon not read out is a pause.
        {0, 0, 0, 0, {"_", "", "", "?esla:s:", "_"}},
        {1, 0, 0, 0, {"do_noqte", "pa:ra:ntez_ba:z", "pa:ra:ntez_baste", "?esla:s:", "?ala:mate_so?a:l"}},
        {2, 0, 0, 0, {"_", "", "", "", "_"}},
        {3, 0x20, 0x2, 0x200, {"do_noqte", "", "pa:ra:ntez_baste", "?esla:s:", "_"}},
        {3, 0, 0, 0, {"_", "", "", "", "_"}},
        {7, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, {"_", "", "", "", "_"}},
    };
    for (const Mode& m : modes) {
        settings.punctuationMode = m.mode;
        settings.punctuationMask1 = m.mask1;
        settings.punctuationMask2 = m.mask2;
        settings.punctuationMask3 = m.mask3;
        stage.SwitchPunctuation(settings);
        CProcessText s;
        template_test::Tokenise(s, L"\u0627: (\u0628) / \u062C\u061F");
        stage.Detect(s, false);
        ASSERT_EQ(s.words.size(), 8u);
        const size_t markWords[] = {1, 2, 4, 5, 7};
        for (size_t k = 0; k < 5; ++k)
            EXPECT_EQ(s.words[markWords[k]]->GetFirstPhones(), m.marks[k]) << "mode " << m.mode << ", mark " << k;
    }
}

} // namespace
