#pragma once
// The per-phone duration statistics of a voice, "Duration.dat": 33 records
// "code mean std" (ms), one per phone in the phone table's order, separated by
// white space.
#include <string>

#include "dravik/stages/prosody/phones/phone_table.h"

namespace nsDSP {

// Reads path into the duration columns of statistics (the intensity columns
// are kept). Throws "Error(CDurationPrediction::LoadModel): path of data file
// wasn't correct." when the file cannot be opened, and
// "Error(CDurationPrediction::LoadModel): Data File corrupted." when a record
// is missing, names another phone, or holds a value that is no number of
// milliseconds a phone can last (negative, not finite, or above 32,767);
// the file and what is wrong with it follow either text.
void ReadDurationStatistics(const std::wstring& path, PhoneStatisticsTable& statistics);

// The statistics a voice runs with when it has no Duration.dat at all.
PhoneStatisticsTable DefaultDurationStatistics();

} // namespace nsDSP
