#pragma once
// The solar Hijri (Persian) calendar date of a Gregorian day, by the
// 33-year-cycle arithmetic, and the date hotkey's announcement. The
// arithmetic agrees with the astronomical calendar from 1800 to 2255.
#include <cstdint>
#include <ctime>
#include <string>

namespace ormandel {

// Year, month (1 to 12) and day of each calendar.
void GregorianToSolarHijri(int32_t gregorianYear, int32_t gregorianMonth, int32_t gregorianDay, int32_t& year,
                           int32_t& month, int32_t& day);

// "<weekday>, <day> <month name> <year less 1300>" for a broken-down local
// time, in Persian names.
std::wstring DateAnnouncement(const std::tm& local);

} // namespace ormandel
