// The model file's text: counts, sections in tag order, every tag's single
// line, and refusal of what the tagger's tables cannot hold.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tools/pos-build/pos_model_writer.h"

namespace {

NGram::CBackoffModel ModelWithAllSingles() {
    NGram::CBackoffModel m;
    for (int tag = 0; tag < PosBuild::kTagCount; ++tag) m.grams[0][{std::to_string(tag)}] = {-1.5, 0.0};
    m.grams[0][{"6"}] = {-0.5, -0.3};
    return m;
}

} // namespace

TEST(PosModelWriter, WritesSectionsInTagOrder) {
    NGram::CBackoffModel m = ModelWithAllSingles();
    m.grams[1][{"6", "2"}] = {-0.6, -0.25};
    m.grams[1][{"1", "6"}] = {-0.3, -0.1};
    m.grams[1][{"10", "1"}] = {-0.4, 0.0};  // "10" sorts before "6" as text, after it as a number
    m.grams[2][{"1", "6", "2"}] = {-0.2, 0.0};
    const std::string text = PosBuild::FormatPosModel(m);
    EXPECT_EQ(text.substr(0, text.find('\n')), "35 3 1");
    EXPECT_NE(text.find("\n0 -1.500000 0.000000\n1 -1.500000 0.000000\n"), std::string::npos);
    EXPECT_NE(text.find("\n6 -0.500000 -0.300000\n"), std::string::npos);
    EXPECT_NE(text.find("\n34 -1.500000 0.000000\n1 6 -0.300000 -0.100000\n6 2 -0.600000 -0.250000\n"
                        "10 1 -0.400000 0.000000\n1 6 2 -0.200000\n"),
              std::string::npos);
    EXPECT_EQ(text.back(), '\n');
}

TEST(PosModelWriter, RefusesWhatTheTaggerCannotLoad) {
    NGram::CBackoffModel missing = ModelWithAllSingles();
    missing.grams[0].erase({"24"});
    EXPECT_THROW(PosBuild::FormatPosModel(missing), std::invalid_argument);
    for (const char* bad : {"35", "-1", "N", "1x"}) {
        NGram::CBackoffModel m = ModelWithAllSingles();
        m.grams[1][{"1", bad}] = {-1.0, 0.0};
        EXPECT_THROW(PosBuild::FormatPosModel(m), std::invalid_argument) << bad;
    }
}
