// The solar Hijri date: a table of known days, every day from 1800 to 2255
// against jalaali-js, and the announcement's text.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "ormandel/hotkeys/solar_hijri.h"

namespace ormandel {
namespace {

struct DateCase {
    int gy, gm, gd, jy, jm, jd;
};

TEST(SolarHijriTest, KnownDays) {
    const DateCase cases[] = {
        {2024, 3, 20, 1403, 1, 1},    {2024, 3, 19, 1402, 12, 29}, {2025, 3, 20, 1403, 12, 30},
        {2025, 3, 21, 1404, 1, 1},    {2024, 1, 1, 1402, 10, 11},  {2024, 2, 29, 1402, 12, 10},
        {2024, 3, 1, 1402, 12, 11},   {2000, 1, 1, 1378, 10, 11},  {1979, 2, 11, 1357, 11, 22},
        {1999, 12, 31, 1378, 10, 10}, {2000, 2, 29, 1378, 12, 10}, {2000, 3, 20, 1379, 1, 1},
        {2017, 3, 20, 1395, 12, 30},  {2021, 3, 20, 1399, 12, 30}, {2021, 3, 21, 1400, 1, 1},
        {2023, 9, 22, 1402, 6, 31},   {2023, 9, 23, 1402, 7, 1},   {2025, 12, 31, 1404, 10, 10},
        {2026, 1, 1, 1404, 10, 11},   {2029, 3, 20, 1408, 1, 1},   {2100, 2, 28, 1478, 12, 10},
        {2100, 3, 1, 1478, 12, 11},   {2100, 3, 21, 1479, 1, 1},   {2200, 3, 21, 1579, 1, 1},
    };
    for (const DateCase& c : cases) {
        int32_t y = 0, m = 0, d = 0;
        GregorianToSolarHijri(c.gy, c.gm, c.gd, y, m, d);
        EXPECT_EQ(std::to_string(y) + "-" + std::to_string(m) + "-" + std::to_string(d),
                  std::to_string(c.jy) + "-" + std::to_string(c.jm) + "-" + std::to_string(c.jd))
            << c.gy << "-" << c.gm << "-" << c.gd;
    }
}

// jalaali-js, installed into the build tree, prints every day of the range.
TEST(SolarHijriTest, EveryDayFrom1800To2255AgreesWithJalaaliJs) {
    FILE* node = popen(ORMANDEL_NODE " " ORMANDEL_JALAALI_SCRIPT, "r");
    ASSERT_NE(node, nullptr);
    using namespace std::chrono;
    sys_days expected = year {1800} / January / 1;
    const sys_days last = year {2255} / December / 31;
    int gy, gm, gd, jy, jm, jd;
    long count = 0, wrong = 0;
    while (std::fscanf(node, "%d %d %d %d %d %d", &gy, &gm, &gd, &jy, &jm, &jd) == 6) {
        const year_month_day ymd {expected};
        ASSERT_EQ(year_month_day(year {gy} / gm / gd), ymd) << "the script skipped a day";
        int32_t y = 0, m = 0, d = 0;
        GregorianToSolarHijri(gy, gm, gd, y, m, d);
        if ((y != jy || m != jm || d != jd) && ++wrong <= 5)
            ADD_FAILURE() << gy << "-" << gm << "-" << gd << ": " << y << "-" << m << "-" << d << ", jalaali-js " << jy
                          << "-" << jm << "-" << jd;
        expected += days {1};
        ++count;
    }
    EXPECT_EQ(pclose(node), 0);
    EXPECT_EQ(expected, last + days {1}) << "the script stopped early";
    EXPECT_EQ(count, 166550);
    EXPECT_EQ(wrong, 0);
}

TEST(SolarHijriTest, TheAnnouncementNamesWeekdayDayMonthAndTheYearLess1300) {
    struct Case {
        int gy, gm, gd, wday;
        std::wstring text;
    };
    const Case cases[] = {
        // Sunday, 27 Esfand 102
        {2024, 3, 17, 0, L"\u06CC\u06A9\u200C\u0634\u0646\u0628\u0647, 27 \u0627\u0633\u0641\u0646\u062F 102"},
        // Monday, 28 Esfand 102
        {2024, 3, 18, 1, L"\u062F\u0648\u0634\u0646\u0628\u0647, 28 \u0627\u0633\u0641\u0646\u062F 102"},
        // Tuesday, 29 Esfand 102
        {2024, 3, 19, 2, L"\u0633\u0647\u200C\u0634\u0646\u0628\u0647, 29 \u0627\u0633\u0641\u0646\u062F 102"},
        // Wednesday, 1 Farvardin 103
        {2024, 3, 20, 3,
         L"\u0686\u0647\u0627\u0631\u0634\u0646\u0628\u0647, 1 \u0641\u0631\u0648\u0631\u062F\u06CC\u0646 103"},
        // Thursday, 2 Farvardin 103
        {2024, 3, 21, 4,
         L"\u067E\u0646\u062C\u200C\u0634\u0646\u0628\u0647, 2 \u0641\u0631\u0648\u0631\u062F\u06CC\u0646 103"},
        // Friday, 3 Farvardin 103
        {2024, 3, 22, 5, L"\u062C\u0645\u0639\u0647, 3 \u0641\u0631\u0648\u0631\u062F\u06CC\u0646 103"},
        // Saturday, 4 Farvardin 103
        {2024, 3, 23, 6, L"\u0634\u0646\u0628\u0647, 4 \u0641\u0631\u0648\u0631\u062F\u06CC\u0646 103"},
        // Sunday, 1 Farvardin 100
        {2021, 3, 21, 0,
         L"\u06CC\u06A9\u200C\u0634\u0646\u0628\u0647, 1 \u0641\u0631\u0648\u0631\u062F\u06CC\u0646 100"},
        // Monday, 11 Dey 102 (a month name of two letters)
        {2024, 1, 1, 1, L"\u062F\u0648\u0634\u0646\u0628\u0647, 11 \u062F\u06CC 102"},
    };
    for (const Case& c : cases) {
        std::tm local {};
        local.tm_year = c.gy - 1900;
        local.tm_mon = c.gm - 1;
        local.tm_mday = c.gd;
        local.tm_wday = c.wday;
        EXPECT_EQ(DateAnnouncement(local), c.text) << c.gy << "-" << c.gm << "-" << c.gd;
    }
}

} // namespace
} // namespace ormandel
