#pragma once
// What speak-setup found when it had set everything up: each file it reads
// or writes, by name, size and time of change. ./speak runs the set-up
// before every text, and every registry write is a file written and synced;
// a set-up that finds the files as they were has nothing to do and writes
// nothing.
#include <filesystem>
#include <string>
#include <vector>

namespace speak {

// One line a file: its name, size and time of change, or that it is missing,
// or what is there instead of a regular file.
std::string SetupState(const std::vector<std::filesystem::path>& files);

// The state recorded last, or "" when there is none.
std::string RecordedSetupState(const std::filesystem::path& record);
// Replaces the record whole (a reader never sees half of one); false when it
// cannot, which only means the next set-up does its work again.
bool RecordSetupState(const std::filesystem::path& record, const std::string& state);

} // namespace speak
