#include "ormandel/hotkeys/solar_hijri.h"

#include <cwchar>

namespace ormandel {
namespace {

constexpr int32_t kGregorianMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int32_t kSolarHijriMonthDays[12] = {31, 31, 31, 31, 31, 31, 30, 30, 30, 30, 30, 29};

// Farvardin to Esfand.
constexpr const wchar_t* kMonthNames[12] = {
    L"\u0641\u0631\u0648\u0631\u062F\u06CC\u0646",
    L"\u0627\u0631\u062F\u06CC\u0628\u0647\u0634\u062A",
    L"\u062E\u0631\u062F\u0627\u062F",
    L"\u062A\u06CC\u0631",
    L"\u0645\u0631\u062F\u0627\u062F",
    L"\u0634\u0647\u0631\u06CC\u0648\u0631",
    L"\u0645\u0647\u0631",
    L"\u0622\u0628\u0627\u0646",
    L"\u0622\u0630\u0631",
    L"\u062F\u06CC",
    L"\u0628\u0647\u0645\u0646",
    L"\u0627\u0633\u0641\u0646\u062F",
};

// Sunday to Saturday, as the C library counts the days of the week; the
// compound names are joined by a zero-width non-joiner.
constexpr const wchar_t* kWeekdayNames[7] = {
    L"\u06CC\u06A9\u200C\u0634\u0646\u0628\u0647",
    L"\u062F\u0648\u0634\u0646\u0628\u0647",
    L"\u0633\u0647\u200C\u0634\u0646\u0628\u0647",
    L"\u0686\u0647\u0627\u0631\u0634\u0646\u0628\u0647",
    L"\u067E\u0646\u062C\u200C\u0634\u0646\u0628\u0647",
    L"\u062C\u0645\u0639\u0647",
    L"\u0634\u0646\u0628\u0647",
};

bool IsGregorianLeap(int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

} // namespace

void GregorianToSolarHijri(int32_t gregorianYear, int32_t gregorianMonth, int32_t gregorianDay, int32_t& year,
                           int32_t& month, int32_t& day) {
    const int32_t y = gregorianYear - 1600;
    const int32_t m = gregorianMonth - 1;
    const int32_t d = gregorianDay - 1;
    int32_t days = 365 * y + (y + 3) / 4 - (y + 99) / 100 + (y + 399) / 400;
    for (int32_t i = 0; i < m && i < 12; ++i) days += kGregorianMonthDays[i];
    if (m > 1 && IsGregorianLeap(gregorianYear)) ++days;
    days += d - 79;

    const int32_t cycles = days / 12053;
    days %= 12053;
    year = 979 + 33 * cycles + 4 * (days / 1461);
    days %= 1461;
    if (days >= 366) {
        year += (days - 1) / 365;
        days = (days - 1) % 365;
    }
    int32_t i = 0;
    for (; i < 11 && days >= kSolarHijriMonthDays[i]; ++i) days -= kSolarHijriMonthDays[i];
    month = i + 1;
    day = days + 1;
}

std::wstring DateAnnouncement(const std::tm& local) {
    int32_t year = 0, month = 0, day = 0;
    GregorianToSolarHijri(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, year, month, day);
    const wchar_t* weekday = local.tm_wday >= 0 && local.tm_wday < 7 ? kWeekdayNames[local.tm_wday] : L"";
    const wchar_t* monthName = month >= 1 && month <= 12 ? kMonthNames[month - 1] : L"";
    wchar_t text[128];
    std::swprintf(text, sizeof text / sizeof *text, L"%ls, %d %ls %d", weekday, day, monthName, year - 1300);
    return text;
}

} // namespace ormandel
