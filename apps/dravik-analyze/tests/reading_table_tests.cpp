// How the shipped data reads numbers and written ezafes, through the analysis
// tool as a fresh installation's voice runs (letter-to-sound, the tagger's
// search and the ezafe), in eSpeak's phoneme form: each word as
// "text=phones", sentences apart by " | ".
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "testing/program_run.h"
#include "testing/scratch_dir.h"

namespace {

std::string Read(const std::string& text) {
    kel::testing::ScratchDir dir("reading-table");
    const kel::testing::ProgramRun run =
        kel::testing::RunProgram(DRAVIK_ANALYZE, {"--pipeline", "5", "--voice", "2", text}, dir.Path());
    EXPECT_EQ(run.status, 0) << run.err;
    std::string out;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) {
            out += "| ";
            continue;
        }
        std::istringstream fields(line);
        std::string word, language, offset, length, phones;
        std::getline(fields, word, '\t');
        std::getline(fields, language, '\t');
        std::getline(fields, offset, '\t');
        std::getline(fields, length, '\t');
        std::getline(fields, phones, '\t');
        out += word + "=" + phones + " ";
    }
    return out;
}

struct Row {
    const char* text;
    const char* words;
};

void Check(const Row* rows, size_t count) {
    for (size_t i = 0; i < count; ++i) EXPECT_EQ(Read(rows[i].text), rows[i].words) << rows[i].text;
}

TEST(ReadingTable, NumbersKeepTheirMeaning) {
    const Row rows[] = {
        // A minus sign, ASCII after a blank or U+2212, before any number.
        {"دمای -۵ درجه", "دمای=damAje -5=manfije_pandZ درجه=da*adZe "},
        {"دمای \u2212۵ درجه", "دمای=damAje -5=manfije_pandZ درجه=da*adZe "},
        {"الف-۵", "الف=?alef -= 5=pandZ "},
        // A decimal point or the Arabic decimal separator before digits.
        {"عدد .۵", "عدد=?adade .5=momajez_pandZ_dahom "},
        {"عدد .۵", "عدد=?adade .5=momajez_pandZ_dahom "},
        {"۲٫۵ کیلو", "2.5=do_momajez_nim کیلو=kilu "},
        // A range, by hyphen or en dash: two whole numbers with "tā".
        {"سال‌های ۱۳۹۸-۱۴۰۰", "سال‌های=sAlhAje 1398-1400=hezA*osisadonavadohaSt_tA_hezA*otSahA*sad "},
        {"سال‌های ۱۳۹۸–۱۴۰۰", "سال‌های=sAlhAje 1398-1400=hezA*osisadonavadohaSt_tA_hezA*otSahA*sad "},
        // A telephone number digit by digit, in groups.
        {"شماره ۰۹۱۲۱۲۳۴۵۶۷", "شماره=SomA*eje 09121234567=sef*nohjekdo_jekdose_tSahA*pandZSeShaft "},
        // Ordinal endings join the number.
        {"قرن ۲۱ام", "قرن=qa*ne 21ام=bistojekom "},
        {"کلاس ۳م", "کلاس=kelAse 3م=sevvom "},
        {"۳امین بار", "3امین=sevvomin بار=bA* "},
        // Sentence ends after a number, after "!", and at an empty line.
        {"سال ۱۴۰۰. بعد آمد", "سال=sAle 1400=hezA*otSahA*sad .= | بعد=ba?d آمد=?Amad "},
        {"عالی است! بعد آمد", "عالی=?Ali است=?ast != | بعد=ba?d آمد=?Amad "},
        {"خط اول\n\nخط دوم", "خط=Xate اول=?avval | خط=Xate دوم=dovvom "},
    };
    Check(rows, std::size(rows));
}

TEST(ReadingTable, AWrittenEzafeIsSaidOnce) {
    const Row rows[] = {
        {"شورای امنیت", "شورای=Su*Aje امنیت=?amnijat "},
        {"نیروی انتظامی", "نیروی=ni*uje انتظامی=?entezAmi "},
        {"جای خالی", "جای=dZAje خالی=XAli "},
        {"بالای کوه", "بالای=bAlAje کوه=kuh "},
    };
    Check(rows, std::size(rows));
}

} // namespace
