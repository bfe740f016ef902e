#pragma once
// Writes the part-of-speech model in the text form the tagger loads:
// "N1 N2 N3", then N1 single-tag lines (tag, log probability, back-off
// weight), N2 pair lines (earlier tag, later tag, value, back-off weight) and
// N3 triple lines (tag two back, previous tag, current tag, value), each
// section in ascending tag order, numbers with six decimals.
#include <array>
#include <map>
#include <string>
#include <tuple>
#include <utility>

namespace PosBuild {

constexpr int kTagCount = 35;

struct Line {
    double value = 0.0;
    double backoff = 0.0;
};

struct PosModelTables {
    std::array<Line, kTagCount> singles; // every tag has its line
    std::map<std::pair<int, int>, Line> pairs;
    std::map<std::tuple<int, int, int>, double> triples;
};

// Throws std::invalid_argument for a tag number outside 0 to 34.
std::string FormatPosModel(const PosModelTables& tables);

} // namespace PosBuild
