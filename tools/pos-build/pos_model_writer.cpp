#include "tools/pos-build/pos_model_writer.h"

#include <cstdio>
#include <stdexcept>

namespace PosBuild {

namespace {

// Fixed six decimals: the same tables always give the same bytes.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

std::string Tag(int tag) {
    if (tag < 0 || tag >= kTagCount) throw std::invalid_argument(std::to_string(tag) + " is no tag number");
    return std::to_string(tag);
}

} // namespace

std::string FormatPosModel(const PosModelTables& tables) {
    std::string text = std::to_string(kTagCount) + " " + std::to_string(tables.pairs.size()) + " " +
                       std::to_string(tables.triples.size()) + "\n";
    for (int tag = 0; tag < kTagCount; ++tag)
        text += Tag(tag) + " " + Number(tables.singles[tag].value) + " " + Number(tables.singles[tag].backoff) + "\n";
    for (const auto& [tags, line] : tables.pairs)
        text += Tag(tags.first) + " " + Tag(tags.second) + " " + Number(line.value) + " " + Number(line.backoff) + "\n";
    for (const auto& [tags, value] : tables.triples)
        text += Tag(std::get<0>(tags)) + " " + Tag(std::get<1>(tags)) + " " + Tag(std::get<2>(tags)) + " " +
                Number(value) + "\n";
    return text;
}

} // namespace PosBuild
