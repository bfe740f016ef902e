#include "tools/pos-build/pos_model_writer.h"

#include <charconv>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <vector>

namespace PosBuild {

namespace {

int TagNumber(const std::string& token) {
    int tag = -1;
    const char* end = token.data() + token.size();
    const auto [ptr, ec] = std::from_chars(token.data(), end, tag);
    if (ec != std::errc() || ptr != end || tag < 0 || tag >= kTagCount)
        throw std::invalid_argument("\"" + token + "\" is no tag number");
    return tag;
}

// Fixed six decimals: the same model always gives the same bytes.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

} // namespace

std::string FormatPosModel(const NGram::CBackoffModel& model) {
    std::map<int, NGram::Entry> singles;
    for (const auto& [gram, e] : model.grams[0]) singles[TagNumber(gram[0])] = e;
    for (int tag = 0; tag < kTagCount; ++tag)
        if (!singles.count(tag)) throw std::invalid_argument("tag " + std::to_string(tag) + " has no single-tag line");
    std::map<std::vector<int>, NGram::Entry> pairs, triples;
    for (const auto& [gram, e] : model.grams[1]) pairs[{TagNumber(gram[0]), TagNumber(gram[1])}] = e;
    for (const auto& [gram, e] : model.grams[2])
        triples[{TagNumber(gram[0]), TagNumber(gram[1]), TagNumber(gram[2])}] = e;

    std::string text = std::to_string(singles.size()) + " " + std::to_string(pairs.size()) + " " +
                       std::to_string(triples.size()) + "\n";
    for (const auto& [tag, e] : singles)
        text += std::to_string(tag) + " " + Number(e.logProb) + " " + Number(e.logBackoff) + "\n";
    for (const auto& [tags, e] : pairs)
        text += std::to_string(tags[0]) + " " + std::to_string(tags[1]) + " " + Number(e.logProb) + " " +
                Number(e.logBackoff) + "\n";
    for (const auto& [tags, e] : triples)
        text += std::to_string(tags[0]) + " " + std::to_string(tags[1]) + " " + std::to_string(tags[2]) + " " +
                Number(e.logProb) + "\n";
    return text;
}

} // namespace PosBuild
