#pragma once
// MBROLA cuts a phone longer than it can take short without a word: a pause
// of more than about 30 s, a voiced sound of fewer (it counts its periods,
// about 3,500 at most). A phone line ("name duration [position pitch]...")
// longer than longestMs becomes as many lines of the same phone as it needs,
// none longer, a pause so pauses; the pitch points are shared out among them
// so the contour stays as it was, and the durations add up to the line's.
#include <optional>
#include <string>
#include <string_view>

namespace sembrel {

// The lines with every overlong phone split; none when no line is too long.
std::optional<std::string> SplitLongPhoneLines(std::string_view lines, double longestMs);

} // namespace sembrel
