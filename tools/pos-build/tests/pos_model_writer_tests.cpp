// The model file's text: counts, every tag's single line, sections in tag
// order, and refusal of what the tagger's tables cannot hold.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tools/pos-build/pos_model_writer.h"

TEST(PosModelWriter, WritesSectionsInTagOrder) {
    PosBuild::PosModelTables t;
    for (auto& line : t.singles) line = {-1.5, 0.0};
    t.singles[6] = {-0.5, -0.3};
    t.pairs[{6, 2}] = {-0.6, -0.25};
    t.pairs[{10, 1}] = {-0.4, 0.0};
    t.pairs[{1, 6}] = {-0.3, -0.1};
    t.triples[{1, 6, 2}] = -0.2;
    const std::string text = PosBuild::FormatPosModel(t);
    EXPECT_EQ(text.substr(0, text.find('\n')), "35 3 1");
    EXPECT_NE(text.find("\n0 -1.500000 0.000000\n1 -1.500000 0.000000\n"), std::string::npos);
    EXPECT_NE(text.find("\n6 -0.500000 -0.300000\n"), std::string::npos);
    EXPECT_NE(text.find("\n34 -1.500000 0.000000\n1 6 -0.300000 -0.100000\n6 2 -0.600000 -0.250000\n"
                        "10 1 -0.400000 0.000000\n1 6 2 -0.200000\n"),
              std::string::npos);
    EXPECT_EQ(text.back(), '\n');
}

TEST(PosModelWriter, RefusesTagsTheTaggerCannotHold) {
    for (int bad : {35, -1}) {
        PosBuild::PosModelTables pair, triple;
        pair.pairs[{1, bad}] = {-1.0, 0.0};
        triple.triples[{bad, 1, 6}] = -1.0;
        EXPECT_THROW(PosBuild::FormatPosModel(pair), std::invalid_argument) << bad;
        EXPECT_THROW(PosBuild::FormatPosModel(triple), std::invalid_argument) << bad;
    }
}
